/*
 * Prepares what the tests need (settings text, temporary files, virtual keyboards) and drives one
 * run of the program from launch to exit. Start launches it and opens the recorder, ClaimInTurn
 * answers the prompts one keyboard at a time, and Finish or AwaitEnd checks the exit and returns
 * the remaining events. They share run_ and output_, and Start has to come first because it
 * creates run_.
 */
#include "keyforker_vm_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

std::string ProgramPath() {
  const char* path = std::getenv("KF_PROGRAM");
  return path != nullptr ? path : "/bin/keyforker";
}

SettingsFile::SettingsFile(const std::string& text) {
  static int count = 0;
  // The pid keeps test processes apart and the counter the objects within one: the third in
  // process 412 gets /tmp/keyforker-test-412-3.ini.
  path_ = "/tmp/keyforker-test-" + std::to_string(getpid()) + "-" + std::to_string(++count) + ".ini";
  // The temporary stream closes at the end of this statement, so the text is in the file before a
  // program is given its path.
  std::ofstream(path_) << text;
}

SettingsFile::~SettingsFile() { unlink(path_.c_str()); }

NodeMode::NodeMode(const std::string& path, mode_t mode) : path_(path) {
  struct stat st {};
  stat(path.c_str(), &st);
  // Drops the file type bits and keeps the permission bits: 020660 becomes 0660.
  old_ = st.st_mode & 07777;
  chmod(path.c_str(), mode);
}

NodeMode::~NodeMode() { chmod(path_.c_str(), old_); }

std::string GameSettings(bool askPlayer2) {
  // Player 1's table is in hexadecimal and player 2's in decimal, for the same typed keys: 0x57
  // and 87 are both W.
  return std::string("[settings]\naskplayer2=") + (askPlayer2 ? "1" : "0") +
         "\n"
         "[player1]\n0x57=0x68\n0x41=0x64\n0x53=0x62\n0x44=0x66\n0x20=0x60\n"
         "[player2]\n87=73\n65=74\n83=75\n68=76\n32=85\n";
}

std::string EightPlayerSettings(const std::string& extra, const std::string& padEntries) {
  // `extra` lands while [settings] is the open section and has to end in a newline, or the
  // [player1] header would join its last line.
  std::string text = "[settings]\nplayers=8\n" + extra;
  for (int player = 1; player <= kEightPlayers; ++player) {
    // Players count from 1, so the bases below are one under the first code. The sums are written
    // in decimal: player 3 gets 0x57=114 and 0x44=51.
    const std::string number = std::to_string(player);
    // W (0x57) -> F<K> (0x70 on); D (0x44) -> the digit K (0x31 on).
    text += "[player" + number + "]\n0x57=" + std::to_string(0x6F + player) + "\n0x44=" +
            std::to_string(0x30 + player) + "\n";
    if (!padEntries.empty()) text += "[pad" + number + "]\n" + padEntries;
  }
  return text;
}

int Rounds(int usual) {
  const char* rounds = std::getenv("KF_VM_ROUNDS");
  // atoi gives 0 for text that doesn't start with a number, so such a value falls back to `usual`,
  // as zero and negatives do.
  return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : usual;
}

std::string PlaceOf(int number) { return "usb-0000:00:14.0-" + std::to_string(number) + "/input0"; }

std::vector<std::unique_ptr<VirtualKeyboard>> Keyboards(int count) {
  std::vector<std::unique_ptr<VirtualKeyboard>> keyboards;
  for (int number = 1; number <= count; ++number)
    keyboards.push_back(std::make_unique<VirtualKeyboard>("Test keyboard " + std::to_string(number),
                                                          VirtualKeyboard::Keys::Full, PlaceOf(number)));
  return keyboards;
}

std::vector<VirtualKeyboard*> FirstOf(const std::vector<std::unique_ptr<VirtualKeyboard>>& keyboards, int count) {
  std::vector<VirtualKeyboard*> first;
  // The pointers are borrowed: `keyboards` must outlive them and hold at least `count` entries.
  for (int i = 0; i < count; ++i) first.push_back(keyboards[static_cast<size_t>(i)].get());
  return first;
}

void KeyforkerVmTest::Start(const std::vector<std::string>& args) {
  run_ = std::make_unique<ProgramRun>(ProgramPath(), args);
  ASSERT_TRUE(run_->WaitForLine(prompt::kInit, 5s)) << "no \"init\"; stderr: "
                                                    << ::testing::PrintToString(run_->ErrLines());
  ASSERT_TRUE(output_.Open(kOutputName, 2s, kOutputVendor, kOutputProduct)) << "no virtual keyboard";
}

void KeyforkerVmTest::AwaitPrompt(int player) {
  const std::string line = player == 0 ? prompt::kDone : prompt::ForPlayer(player);
  ASSERT_TRUE(run_->WaitForLine(line, 3s)) << "waiting for \"" << line << "\"; stdout so far: "
                                           << ::testing::PrintToString(run_->OutLines());
}

void KeyforkerVmTest::Claim(VirtualKeyboard& keyboard, int nextPrompt, int code) {
  keyboard.Tap(code);
  AwaitPrompt(nextPrompt);
}

void KeyforkerVmTest::ClaimInTurn(const std::vector<VirtualKeyboard*>& players) {
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  for (size_t i = 0; i < players.size(); ++i) {
    // Keyboard i is player i + 1's, so the next prompt is for i + 2, or 0 after the last. Two
    // keyboards wait for 2, then 0.
    ASSERT_NO_FATAL_FAILURE(Claim(*players[i], i + 1 < players.size() ? static_cast<int>(i) + 2 : 0));
  }
}

void KeyforkerVmTest::StartAndClaim(const std::vector<std::string>& args,
                                    const std::vector<VirtualKeyboard*>& players) {
  ASSERT_NO_FATAL_FAILURE(Start(args));
  ASSERT_NO_FATAL_FAILURE(ClaimInTurn(players));
}

std::vector<KeyEvent> KeyforkerVmTest::Finish(int signal) {
  run_->Signal(signal);
  return AwaitEnd("after signal " + std::to_string(signal));
}

std::vector<KeyEvent> KeyforkerVmTest::AwaitEnd(const std::string& how) {
  const std::optional<int> code = run_->WaitForExit(5s);
  // EXPECT, since GoogleTest's ASSERT macros can't be used in a function that returns a value. An
  // empty `code` differs from 0 and fails too.
  EXPECT_EQ(code, std::optional<int>(0)) << "exit code " << how;
  std::vector<KeyEvent> rest = output_.Drain(1s);
  EXPECT_TRUE(output_.Gone()) << "the virtual keyboard is still there after the end";
  // Releases that the kernel made when the device went away would come in
  // one report: the program is to release its keys itself, each with a
  // report of its own.
  EXPECT_EQ(output_.CrowdedReports(), 0) << "key events sent without a SYN_REPORT of their own";
  return rest;
}

void PrintTo(const KeyEvent& event, std::ostream* os) {
  *os << "{code " << event.code << ", value " << event.value << "}";
}
