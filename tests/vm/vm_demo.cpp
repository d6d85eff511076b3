// The real program at work, for a machine with no keyboard it may use: two
// uinput keyboards play the players' ones and type a short session, while
// the terminal shows what the program prints and, for each player, the keys
// typed and the keys the program sent. The keys are this script's own,
// typed by it; the program itself prints none.
// Usage: vm_demo PROGRAM SETTINGS
#include <libevdev/libevdev.h>
#include <linux/input-event-codes.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "key_recorder.h"
#include "program_run.h"
#include "virtual_keyboard.h"

using namespace std::chrono_literals;

namespace {

const std::string kPlayer1Prompt = "on the Keyboard that belongs to Player 1";
const std::string kPlayer2Prompt = "on the Keyboard that belongs to Player 2";
const std::string kDone = "Close this program when you are done.";

// The lines the program printed since the last call, as they came.
void ShowNewLines(ProgramRun& run, std::size_t& shown) {
  const std::vector<std::string>& out = run.OutLines();
  for (; shown < out.size(); ++shown) std::printf("  keyforker | %s\n", out[shown].c_str());
  std::fflush(stdout);
}

void Say(const char* text) {
  std::printf("%s\n", text);
  std::fflush(stdout);
}

std::string KeyName(int code) {
  const char* name = libevdev_event_code_get_name(EV_KEY, static_cast<unsigned>(code));
  if (name == nullptr) return std::to_string(code);
  const std::string full = name;
  return full.rfind("KEY_", 0) == 0 ? full.substr(4) : full;
}

// One key typed and let go; what the program sent for it, in order.
void Type(const char* player, VirtualKeyboard& keyboard, int code, KeyRecorder& output) {
  keyboard.Tap(code);
  std::string sent;
  for (const KeyEvent& event : output.Take(2, 1s)) {
    if (!sent.empty()) sent += ", ";
    sent += KeyName(event.code) + (event.value == 0 ? " up" : event.value == 1 ? " down" : " repeat");
  }
  std::printf("  %s types %-6s -> keyforker sends %s\n", player, KeyName(code).c_str(),
              sent.empty() ? "nothing" : sent.c_str());
  std::fflush(stdout);
  usleep(300 * 1000);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vm_demo PROGRAM SETTINGS\n");
    return 2;
  }
  Say("Two keyboards are plugged in: \"Keyboard of player 1\" and \"Keyboard of player 2\".");
  VirtualKeyboard one("Keyboard of player 1"), two("Keyboard of player 2");
  Say("Keyforker starts with the sample settings:");
  ProgramRun run(argv[1], {argv[2]});
  std::size_t shown = 0;
  KeyRecorder output;
  if (!run.WaitForLine(kPlayer1Prompt, 10s) || !output.Open("Keyforker", 5s, 0x4B46, 0x0001)) {
    ShowNewLines(run, shown);
    for (const std::string& line : run.ErrLines()) std::printf("  keyforker | %s\n", line.c_str());
    Say("Keyforker did not start.");
    return 1;
  }
  ShowNewLines(run, shown);

  Say("Player 1 presses RETURN on their keyboard:");
  one.Tap(KEY_ENTER);
  run.WaitForLine(kPlayer2Prompt, 5s);
  ShowNewLines(run, shown);
  Say("Player 2 presses RETURN on theirs:");
  two.Tap(KEY_ENTER);
  run.WaitForLine(kDone, 5s);
  ShowNewLines(run, shown);

  Say("Both play with the same keys, each on their own keyboard:");
  const int keys[] = {KEY_W, KEY_A, KEY_S, KEY_D, KEY_SPACE};
  for (const int key : keys) {
    Type("player 1", one, key, output);
    Type("player 2", two, key, output);
  }
  Say("A key that no table names is left to the game alone:");
  Type("player 1", one, KEY_Q, output);

  Say("Ctrl+C ends it:");
  run.Signal(SIGINT);
  const auto status = run.WaitForExit(5s);
  ShowNewLines(run, shown);
  std::printf("  keyforker ended with exit code %d\n", status ? *status : -1);
  return status == 0 ? 0 : 1;
}
