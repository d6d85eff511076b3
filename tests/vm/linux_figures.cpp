// Figures of the Linux program on the test machine's kernel, printed, not
// asserted: typed-to-emitted latency and the system calls per key event
// beside a bare evdev-to-uinput echo, processor time over idle seconds, and
// a soak of 10,000 key events with its resident memory; with pads, the
// latency from a typed key to the pad's button beside the same echo, and
// processor time over idle seconds with both pads present; and with eight
// players, each with a keyboard and a pad, the latency beside the echo,
// the idle seconds, and a soak of 80,000 key events typed on the eight
// keyboards at once.
// Usage: linux_figures PROGRAM ECHO
#include <linux/input-event-codes.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "key_recorder.h"
#include "program_run.h"
#include "system_call_count.h"
#include "virtual_keyboard.h"

using namespace std::chrono_literals;

namespace {

int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct Keyforker {
  std::unique_ptr<ProgramRun> run;
  KeyRecorder output;
};

const char* const kSettingsPath = "/tmp/figures.ini";

// Player 1's W, A, S, D, Space -> Keypad 8, 4, 2, 6, 0; player 2's -> I, J, K, L, U.
const int kTyped[] = {KEY_W, KEY_A, KEY_S, KEY_D, KEY_SPACE};
const int kPlayer1Sent[] = {KEY_KP8, KEY_KP4, KEY_KP2, KEY_KP6, KEY_KP0};
const int kPlayer2Sent[] = {KEY_I, KEY_J, KEY_K, KEY_L, KEY_U};

const char* const kKeySettings =
    "[settings]\naskplayer2=0\n"
    "[player1]\n0x57=0x68\n0x41=0x64\n0x53=0x62\n0x44=0x66\n0x20=0x60\n"
    "[player2]\n87=73\n65=74\n83=75\n68=76\n32=85\n";

// Starts the program and claims a player for each of `players` in turn.
bool StartKeyforker(const std::string& program, Keyforker& k, const std::vector<VirtualKeyboard*>& players,
                    const std::string& settings = kKeySettings) {
  std::ofstream(kSettingsPath) << settings;
  k.run = std::make_unique<ProgramRun>(program, std::vector<std::string>{kSettingsPath});
  if (!k.run->WaitForLine("on the Keyboard that belongs to Player 1", 5s) ||
      !k.output.Open("Keyforker", 2s, 0x4B46, 0x0001)) {
    std::fprintf(stderr, "the program did not start\n");
    return false;
  }
  for (size_t i = 0; i < players.size(); ++i) {
    if (i > 0 && !k.run->WaitForLine("on the Keyboard that belongs to Player " + std::to_string(i + 1), 3s)) {
      std::fprintf(stderr, "the program did not ask for player %zu\n", i + 1);
      return false;
    }
    players[i]->Tap(KEY_ENTER);
  }
  return k.run->WaitForLine("Close this program when you are done.", 3s);
}

void Stop(ProgramRun& run) {
  run.Signal(SIGTERM);
  run.WaitForExit(5s);
}

// Microseconds from the write of each typed event to the kernel's stamp of
// the event it makes the program send; -1 for a missing one.
void Type(VirtualKeyboard& keyboard, KeyRecorder& output, int typed, int value, std::vector<double>& latencies) {
  const int64_t before = NowNs();
  keyboard.Send(typed, value);
  if (output.Next(2s)) {
    latencies.push_back(static_cast<double>(output.Stamp() - before) / 1000.0);
  } else {
    latencies.push_back(-1);
  }
  usleep(2000);  // let both sides go idle, as between a player's keys
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
  return values[i];
}

// A number field of a status file in /proc.
long StatusField(const std::string& path, const std::string& field) {
  std::ifstream status(path);
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

long StatusKb(pid_t pid, const std::string& field) {
  return StatusField("/proc/" + std::to_string(pid) + "/status", field);
}

// Times the process's threads went to sleep of their own accord.
long WakeUps(pid_t pid) {
  long total = 0;
  for (const pid_t tid : ThreadsOf(pid)) {
    total += StatusField("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/status",
                         "voluntary_ctxt_switches");
  }
  return total;
}

// utime + stime of the process, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

struct Idle {
  long Milliseconds;  // of processor time
  long WakeUps;
};

// What process `pid` does in 10 s of nothing typed.
Idle IdleSeconds(pid_t pid) {
  const long ticksBefore = CpuTicks(pid);
  const long switchesBefore = WakeUps(pid);
  sleep(10);
  return {(CpuTicks(pid) - ticksBefore) * 1000 / sysconf(_SC_CLK_TCK), WakeUps(pid) - switchesBefore};
}

// Each key event typed wakes the reader; what it does until it sleeps again
// is counted, for as many events as are typed.
void SystemCallsPerKeyEvent(const char* name, pid_t pid, VirtualKeyboard& keyboard, KeyRecorder& output) {
  constexpr int Events = 200;
  int missing = 0;
  const long calls = CountSystemCalls(pid, [&] {
    for (int i = 0; i < Events; ++i) {
      keyboard.Send(KEY_W, i % 2 == 0 ? 1 : 0);
      if (!output.Next(2s)) ++missing;
      usleep(5000);
    }
  });
  if (calls < 0) {
    std::printf("system calls %s: cannot trace it\n", name);
    return;
  }
  std::printf("system calls %s: %.2f per key event (%ld for %d events, %d never came)\n", name,
              static_cast<double>(calls) / Events, calls, Events, missing);
}

// The latencies of the program and of the echo, taken in turns: a tap on
// the next of the program's keyboards, then one on the echo's keypad.
class EchoComparison {
 public:
  void TypeInTurns(const std::vector<VirtualKeyboard*>& keyboards, KeyRecorder& output, VirtualKeyboard& echoed,
                   KeyRecorder& echoOutput) {
    for (int i = 0; i < 1000; ++i) {
      for (int value : {1, 0}) {
        Type(*keyboards[static_cast<size_t>(i) % keyboards.size()], output, kTyped[i % 5], value, ours_);
        Type(echoed, echoOutput, kTyped[i % 5], value, bare_);
      }
    }
  }

  // The lines "latency <what>keyforker: ...", "latency <what>evdev_echo:
  // ...", their ratio, and the events that never came.
  void Print(const std::string& what) {
    int missing = 0;
    for (auto* v : {&ours_, &bare_}) {
      missing += static_cast<int>(std::count(v->begin(), v->end(), -1.0));
      v->erase(std::remove(v->begin(), v->end(), -1.0), v->end());
    }
    if (ours_.empty() || bare_.empty()) {
      std::printf("latency %s: no events came\n", what.c_str());
      return;
    }
    const char* const w = what.c_str();
    const double ourMedian = Percentile(ours_, 0.5), ourP99 = Percentile(ours_, 0.99);
    const double bareMedian = Percentile(bare_, 0.5), bareP99 = Percentile(bare_, 0.99);
    std::printf("latency %skeyforker: median %.1f us, p99 %.1f us (%zu events)\n", w, ourMedian, ourP99,
                ours_.size());
    std::printf("latency %sevdev_echo: median %.1f us, p99 %.1f us (%zu events)\n", w, bareMedian, bareP99,
                bare_.size());
    std::printf("latency %sratio keyforker/echo: median %.2f, p99 %.2f (goal: at most 1.1)\n", w,
                ourMedian / bareMedian, ourP99 / bareP99);
    std::printf("latency %sevents that never came: %d\n", w, missing);
  }

 private:
  std::vector<double> ours_, bare_;
};

// The bare echo on a keypad of its own, which the program's figures stand
// beside.
struct Echo {
  Echo(const std::string& program, VirtualKeyboard& keypad) : Run(program, {keypad.Node()}) {}

  bool Started() {
    if (Output.Open("Evdev echo", 3s)) return true;
    std::fprintf(stderr, "the echo did not start\n");
    return false;
  }

  ProgramRun Run;
  KeyRecorder Output;
};

void Latency(const std::string& program, const std::string& echo) {
  // Both run side by side, each reading a device of its own (the echo's has
  // no RETURN, so the program leaves it alone), and the keys alternate
  // between them: neither wakes for the other's keys, and whatever else
  // the machine does hits both alike.
  VirtualKeyboard player1("Test keyboard 1");
  VirtualKeyboard echoed("Test keypad", VirtualKeyboard::Keys::NoReturn);
  Keyforker k;
  if (!StartKeyforker(program, k, {&player1})) return;
  Echo bareEcho(echo, echoed);
  if (!bareEcho.Started()) {
    Stop(*k.run);
    return;
  }
  EchoComparison latencies;
  latencies.TypeInTurns({&player1}, k.output, echoed, bareEcho.Output);
  SystemCallsPerKeyEvent("keyforker", k.run->Pid(), player1, k.output);
  SystemCallsPerKeyEvent("evdev_echo", bareEcho.Run.Pid(), echoed, bareEcho.Output);
  Stop(bareEcho.Run);
  Stop(*k.run);
  latencies.Print("");
}

void IdleAndSoak(const std::string& program) {
  VirtualKeyboard player1("Test keyboard 1"), player2("Test keyboard 2"), spare("Test keyboard 3");
  Keyforker k;
  if (!StartKeyforker(program, k, {&player1})) return;
  const pid_t pid = k.run->Pid();

  const Idle idle = IdleSeconds(pid);
  std::printf("idle: %ld ms of processor time in 10 s with 3 test keyboards attached, %ld wake-ups\n",
              idle.Milliseconds, idle.WakeUps);

  const long rssStart = StatusKb(pid, "VmRSS");
  int wrong = 0, missing = 0;
  const int kEvents = 10000;
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < kEvents; ++i) {
    const int tap = i / 2, value = (i % 2 == 0) ? 1 : 0;
    const bool first = (tap % 2) == 0;
    const int key = (tap / 2) % 5;
    (first ? player1 : player2).Send(kTyped[key], value);
    const KeyEvent expected{first ? kPlayer1Sent[key] : kPlayer2Sent[key], value};
    const auto got = k.output.Next(2s);
    if (!got) {
      ++missing;
    } else if (!(*got == expected)) {
      ++wrong;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const size_t extra = k.output.Drain(500ms).size();
  const long rssEnd = StatusKb(pid, "VmRSS");
  std::printf("soak: %d events typed on 2 keyboards in %.1f s: %d emitted as mapped, %d wrong, %d missing, %zu extra\n",
              kEvents, seconds, kEvents - wrong - missing, wrong, missing, extra);
  std::printf("soak: resident memory %ld kB at start, %ld kB at end (peak %ld kB)\n", rssStart, rssEnd,
              StatusKb(pid, "VmHWM"));
  Stop(*k.run);
}

// Player 1's W, A, S, D, Space work pad 1's left stick and A; player 2's
// arrows pad 2's. The latency is that of W to pad 1's A button.
void PadFigures(const std::string& program, const std::string& echo) {
  static const char* const settings =
      "[settings]\naskplayer2=0\n"
      "[pad1]\n0x57=a\n0x41=ls-left\n0x53=ls-down\n0x44=ls-right\n0x20=b\n"
      "[pad2]\n0x26=ls-up\n0x25=ls-left\n0x28=ls-down\n0x27=ls-right\n0x11=a\n";
  VirtualKeyboard player1("Test keyboard 1"), player2("Test keyboard 2");
  VirtualKeyboard echoed("Test keypad", VirtualKeyboard::Keys::NoReturn);
  Keyforker k;
  if (!StartKeyforker(program, k, {&player1}, settings)) return;
  KeyRecorder pad;
  if (!pad.Open("Keyforker pad 1", 2s)) {
    std::fprintf(stderr, "no pad 1\n");
    Stop(*k.run);
    return;
  }
  Echo bareEcho(echo, echoed);
  if (!bareEcho.Started()) {
    Stop(*k.run);
    return;
  }
  std::vector<double> ours, bare;
  for (int i = 0; i < 500; ++i) {
    for (int value : {1, 0}) {
      Type(player1, pad, KEY_W, value, ours);
      Type(echoed, bareEcho.Output, KEY_W, value, bare);
    }
  }
  Stop(bareEcho.Run);
  const int missing = static_cast<int>(std::count(ours.begin(), ours.end(), -1.0));
  ours.erase(std::remove(ours.begin(), ours.end(), -1.0), ours.end());
  bare.erase(std::remove(bare.begin(), bare.end(), -1.0), bare.end());
  if (!ours.empty() && !bare.empty()) {
    std::printf("latency key to pad: median %.1f us, p99 %.1f us (%zu events, %d never came)\n",
                Percentile(ours, 0.5), Percentile(ours, 0.99), ours.size(), missing);
    std::printf("latency key to pad beside evdev_echo: median %.1f us, p99 %.1f us; ratio median %.2f\n",
                Percentile(bare, 0.5), Percentile(bare, 0.99), Percentile(ours, 0.5) / Percentile(bare, 0.5));
  }
  const Idle idle = IdleSeconds(k.run->Pid());
  std::printf("idle with pads: %ld ms of processor time in 10 s with 2 pads and 2 test keyboards, %ld wake-ups\n",
              idle.Milliseconds, idle.WakeUps);
  Stop(*k.run);
}

// Eight players' W, A, S, D, Space, each player's to keys of their own:
// player 1's to A B C D E, player 2's to F G H I J, and on through the
// letters, the digits and F1 to F4. Every player has a pad on the arrows
// and Right Control, so that eight pads are there.
struct Sent {
  int VirtualKey;
  int Code;
};
const Sent kEightSent[8][5] = {
    {{0x41, KEY_A}, {0x42, KEY_B}, {0x43, KEY_C}, {0x44, KEY_D}, {0x45, KEY_E}},
    {{0x46, KEY_F}, {0x47, KEY_G}, {0x48, KEY_H}, {0x49, KEY_I}, {0x4A, KEY_J}},
    {{0x4B, KEY_K}, {0x4C, KEY_L}, {0x4D, KEY_M}, {0x4E, KEY_N}, {0x4F, KEY_O}},
    {{0x50, KEY_P}, {0x51, KEY_Q}, {0x52, KEY_R}, {0x53, KEY_S}, {0x54, KEY_T}},
    {{0x55, KEY_U}, {0x56, KEY_V}, {0x57, KEY_W}, {0x58, KEY_X}, {0x59, KEY_Y}},
    {{0x5A, KEY_Z}, {0x30, KEY_0}, {0x31, KEY_1}, {0x32, KEY_2}, {0x33, KEY_3}},
    {{0x34, KEY_4}, {0x35, KEY_5}, {0x36, KEY_6}, {0x37, KEY_7}, {0x38, KEY_8}},
    {{0x39, KEY_9}, {0x70, KEY_F1}, {0x71, KEY_F2}, {0x72, KEY_F3}, {0x73, KEY_F4}},
};
constexpr int kTypedVirtualKeys[5] = {0x57, 0x41, 0x53, 0x44, 0x20};

std::string EightPlayerSettings() {
  std::string text = "[settings]\nplayers=8\n";
  for (int player = 0; player < 8; ++player) {
    const std::string number = std::to_string(player + 1);
    text += "[player" + number + "]\n";
    for (int key = 0; key < 5; ++key)
      text += std::to_string(kTypedVirtualKeys[key]) + "=" + std::to_string(kEightSent[player][key].VirtualKey) + "\n";
    text += "[pad" + number + "]\n0x26=ls-up\n0x25=ls-left\n0x28=ls-down\n0x27=ls-right\n0x11=a\n";
  }
  return text;
}

// The player whose table sends `code`, and which of their keys; -1 for none.
std::pair<int, int> SenderOf(int code) {
  for (int player = 0; player < 8; ++player)
    for (int key = 0; key < 5; ++key)
      if (kEightSent[player][key].Code == code) return {player, key};
  return {-1, -1};
}

// The eight keyboards type at once, each its next key only once the last
// one's has come out, as each player's own fingers wait on the game; every
// event that comes out is set against what its player typed, in that
// player's order.
void EightKeyboardsSoak(Keyforker& k, std::vector<std::unique_ptr<VirtualKeyboard>>& keyboards) {
  constexpr int kPerKeyboard = 10000;
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<std::vector<KeyEvent>> got(8);
  std::atomic<int> typing{8};
  // The typed event `i` of each keyboard: taps of W, A, S, D, Space in turn.
  const auto typed = [](int i) { return KeyEvent{(i / 2) % 5, i % 2 == 0 ? 1 : 0}; };

  const pid_t pid = k.run->Pid();
  const long rssStart = StatusKb(pid, "VmRSS");
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::thread> typists;
  for (int player = 0; player < 8; ++player) {
    typists.emplace_back([&, player] {
      VirtualKeyboard& keyboard = *keyboards[static_cast<size_t>(player)];
      size_t lost = 0;
      for (int i = 0; i < kPerKeyboard; ++i) {
        const KeyEvent event = typed(i);
        keyboard.Send(kTyped[event.code], event.value);
        std::unique_lock<std::mutex> lock(mutex);
        const size_t wanted = static_cast<size_t>(i) + 1 - lost;
        if (!arrived.wait_for(lock, 2s, [&] { return got[static_cast<size_t>(player)].size() >= wanted; })) ++lost;
      }
      --typing;
    });
  }
  size_t extra = 0;
  while (typing > 0) {
    const std::optional<KeyEvent> event = k.output.Next(200ms);
    if (!event) continue;
    const auto [player, key] = SenderOf(event->code);
    std::lock_guard<std::mutex> lock(mutex);
    if (player < 0) {
      ++extra;
    } else {
      got[static_cast<size_t>(player)].push_back({key, event->value});
    }
    arrived.notify_all();
  }
  for (std::thread& typist : typists) typist.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  for (const KeyEvent& event : k.output.Drain(500ms)) {
    const int player = SenderOf(event.code).first;
    if (player < 0) {
      ++extra;
    } else {
      got[static_cast<size_t>(player)].push_back({SenderOf(event.code).second, event.value});
    }
  }
  const long rssEnd = StatusKb(pid, "VmRSS");

  int right = 0, wrong = 0, missing = 0;
  for (const std::vector<KeyEvent>& sent : got) {
    for (int i = 0; i < kPerKeyboard; ++i) {
      if (static_cast<size_t>(i) >= sent.size()) {
        ++missing;
      } else if (sent[static_cast<size_t>(i)] == typed(i)) {
        ++right;
      } else {
        ++wrong;
      }
    }
    if (sent.size() > kPerKeyboard) extra += sent.size() - kPerKeyboard;
  }
  std::printf("soak with eight keyboards: %d events typed on 8 keyboards at once in %.1f s: %d emitted as mapped, %d "
              "wrong, %d missing, %zu extra\n",
              8 * kPerKeyboard, seconds, right, wrong, missing, extra);
  std::printf("soak with eight keyboards: resident memory %ld kB at start, %ld kB at end (peak %ld kB)\n", rssStart,
              rssEnd, StatusKb(pid, "VmHWM"));
}

// Eight players, each on a keyboard of their own and with a pad: the
// latency beside the echo, typed on the eight keyboards in turn; the idle
// seconds; and the soak.
void EightPlayers(const std::string& program, const std::string& echo) {
  std::vector<std::unique_ptr<VirtualKeyboard>> keyboards;
  std::vector<VirtualKeyboard*> players;
  for (int number = 1; number <= 8; ++number) {
    keyboards.push_back(std::make_unique<VirtualKeyboard>("Test keyboard " + std::to_string(number)));
    players.push_back(keyboards.back().get());
  }
  VirtualKeyboard echoed("Test keypad", VirtualKeyboard::Keys::NoReturn);
  Keyforker k;
  if (!StartKeyforker(program, k, players, EightPlayerSettings())) return;
  const std::vector<std::string>& lines = k.run->OutLines();
  const long pads = std::count_if(lines.begin(), lines.end(),
                                  [](const std::string& line) { return line.rfind("Pad for player ", 0) == 0; });
  Echo bareEcho(echo, echoed);
  if (!bareEcho.Started()) {
    Stop(*k.run);
    return;
  }
  EchoComparison latencies;
  latencies.TypeInTurns(players, k.output, echoed, bareEcho.Output);
  Stop(bareEcho.Run);
  // Every key typed was a player's W, A, S, D or Space: the latency is that
  // of the player's own key.
  latencies.Print("with eight players and " + std::to_string(pads) + " pads, ");

  const Idle idle = IdleSeconds(k.run->Pid());
  std::printf("idle with eight players: %ld ms of processor time in 10 s with %ld pads and 8 test keyboards, %ld "
              "wake-ups\n",
              idle.Milliseconds, pads, idle.WakeUps);

  EightKeyboardsSoak(k, keyboards);
  Stop(*k.run);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: linux_figures PROGRAM ECHO\n");
    return 2;
  }
  Latency(argv[1], argv[2]);
  IdleAndSoak(argv[1]);
  PadFigures(argv[1], argv[2]);
  EightPlayers(argv[1], argv[2]);
  return 0;
}
