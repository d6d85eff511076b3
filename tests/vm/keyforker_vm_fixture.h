#pragma once

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "key_recorder.h"
#include "program_run.h"
#include "virtual_keyboard.h"

using namespace std::chrono_literals;

// Key events as the recorders take them.
using Events = std::vector<KeyEvent>;
inline KeyEvent Down(int code) { return {code, 1}; }
inline KeyEvent Up(int code) { return {code, 0}; }

// The program's texts, as it prints them one per line.
namespace prompt {
inline const std::string kInit = "init";
inline const std::string kPress = "Please press [RETURN] (the big one)";
inline const std::string kPlayer1 = "on the Keyboard that belongs to Player 1";
inline const std::string kPlayer2 = "on the Keyboard that belongs to Player 2";
inline const std::string kDone = "Close this program when you are done.";
// The second line of the prompt for player `player`, 1 to 8.
inline std::string ForPlayer(int player) {
  return "on the Keyboard that belongs to Player " + std::to_string(player);
}
}  // namespace prompt

// Its virtual keyboard's name and ids.
inline const std::string kOutputName = "Keyforker";
constexpr int kOutputVendor = 0x4B46;
constexpr int kOutputProduct = 0x0001;

// The program under test: /bin/keyforker in the test machine, or the path
// in KF_PROGRAM.
std::string ProgramPath();

// A settings file in /tmp, removed with the object.
class SettingsFile {
 public:
  explicit SettingsFile(const std::string& text);
  ~SettingsFile();
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Gives a device node other permissions for the life of the object.
class NodeMode {
 public:
  NodeMode(const std::string& path, mode_t mode);
  ~NodeMode();
  NodeMode(const NodeMode&) = delete;
  NodeMode& operator=(const NodeMode&) = delete;

 private:
  std::string path_;
  mode_t old_;
};

// Player 1: W, A, S, D, Space -> Keypad 8, 4, 2, 6, 0; player 2: the same
// keys -> I, J, K, L, U. askplayer2 as given.
std::string GameSettings(bool askPlayer2);

// Eight players, each asked for a keyboard of their own (players=8), with
// the lines `extra` in [settings] too: player K's W sends F<K> and D the
// digit K, and every pad table [padK] holds the lines `padEntries`, none
// when it is empty.
std::string EightPlayerSettings(const std::string& extra = "", const std::string& padEntries = "");
constexpr int kEightPlayers = 8;
inline int FKeyOf(int player) { return KEY_F1 + player - 1; }
inline int DigitOf(int player) { return KEY_1 + player - 1; }

// Keyboards "Test keyboard 1" to "Test keyboard `count`", each at a place of
// its own (by which the program knows it when it comes back): Keyboards(9)[0]
// plays player 1's.
std::vector<std::unique_ptr<VirtualKeyboard>> Keyboards(int count);
// The place of keyboard `number`, to plug it in again where it was.
std::string PlaceOf(int number);
std::vector<VirtualKeyboard*> FirstOf(const std::vector<std::unique_ptr<VirtualKeyboard>>& keyboards, int count);

// How many rounds a case that plays a race runs: `usual`, or KF_VM_ROUNDS
// when it is set, to count how often a fault shows.
int Rounds(int usual);

// One run of the program with its virtual keyboard recorded from "init"
// on. The steps that wait for the program fail fatally: call them inside
// ASSERT_NO_FATAL_FAILURE.
class KeyforkerVmTest : public ::testing::Test {
 protected:
  // Starts the program (with `args`), waits for "init" and opens the
  // recorder of its virtual keyboard. Fails the test if either is missing.
  void Start(const std::vector<std::string>& args);
  // Waits for the prompt of player `player` (1 to 8) or for the closing
  // line (player 0).
  void AwaitPrompt(int player);
  // Press and release RETURN on `keyboard`, the keyboard then belongs to
  // the next player, and the next prompt comes.
  void Claim(VirtualKeyboard& keyboard, int nextPrompt, int code = KEY_ENTER);
  // The prompt for player 1, then RETURN on each keyboard in turn (player
  // 1's, then player 2's and on, as many as are given) up to the closing
  // line.
  void ClaimInTurn(const std::vector<VirtualKeyboard*>& players);
  // Start, then ClaimInTurn.
  void StartAndClaim(const std::vector<std::string>& args, const std::vector<VirtualKeyboard*>& players);

  // The next `count` key events of the program's keyboard.
  std::vector<KeyEvent> Emitted(size_t count) { return output_.Take(count, 2s); }
  // Ends the run with `signal`, expects exit code 0 and every key event of
  // the run in a report of its own, and returns what the virtual keyboard
  // sent from then until it went away.
  std::vector<KeyEvent> Finish(int signal);
  // The same checks for an end asked for otherwise (`how`, for messages).
  std::vector<KeyEvent> AwaitEnd(const std::string& how);

  std::unique_ptr<ProgramRun> run_;
  KeyRecorder output_;
};

// Events in a readable form for failure messages.
void PrintTo(const KeyEvent& event, std::ostream* os);
