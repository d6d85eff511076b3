// The program on a terminal of its own, as a player at a shell runs it: a
// terminal that takes no output (Ctrl+S) holds up no key, and Ctrl+Z (or a
// background read or write of the terminal) stops it only once it has let
// go of everything.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <thread>

#include "keyforker_vm_fixture.h"
#include "terminal_run.h"

namespace {

using Lines = std::vector<std::string>;

// The game's settings, player 2 asked for, and grab as given.
std::string GrabSettings(bool grab) {
  std::string text = GameSettings(true);
  text.insert(text.find("askplayer2"), grab ? "grab=1\n" : "grab=0\n");
  return text;
}

const std::string kCtrlS = "\x13";
const std::string kCtrlQ = "\x11";
const std::string kCtrlZ = "\x1a";

class TerminalTest : public ::testing::Test {
 protected:
  void Start(const std::string& settings) {
    run_ = std::make_unique<TerminalRun>(ProgramPath(), std::vector<std::string>{settings});
    ASSERT_TRUE(run_->WaitForLine(prompt::kInit, 5s)) << ::testing::PrintToString(run_->Lines());
    ASSERT_TRUE(output_.Open(kOutputName, 2s, kOutputVendor, kOutputProduct)) << "no virtual keyboard";
    ASSERT_TRUE(run_->WaitForLine(prompt::kPlayer1, 3s)) << ::testing::PrintToString(run_->Lines());
  }
  // The terminal's line discipline handles what is typed a moment later.
  void Type(const std::string& text) {
    run_->Type(text);
    std::this_thread::sleep_for(100ms);
  }
  // Player 1's keyboard, then player 2's, and the closing line.
  void ClaimBoth(VirtualKeyboard& one, VirtualKeyboard& two) {
    one.Tap(KEY_ENTER);
    ASSERT_TRUE(run_->WaitForLine(prompt::kPlayer2, 3s));
    two.Tap(KEY_ENTER);
    ASSERT_TRUE(run_->WaitForLine(prompt::kDone, 3s));
    // The keyboards are grabbed a moment after the closing line.
    std::this_thread::sleep_for(200ms);
  }
  // With grab=1, both keyboards claimed and grabbed, and `desktop` reading
  // player 1's beside the program, as the system does.
  void StartGrabbed(VirtualKeyboard& one, VirtualKeyboard& two, KeyRecorder& desktop) {
    ASSERT_TRUE(desktop.Open("Test keyboard 1", 2s));
    const SettingsFile settings(GrabSettings(true));
    ASSERT_NO_FATAL_FAILURE(Start(settings.Path()));
    ASSERT_NO_FATAL_FAILURE(ClaimBoth(one, two));
    EXPECT_EQ(desktop.Take(2, 1s), (Events{Down(KEY_ENTER), Up(KEY_ENTER)}));
  }
  void ExpectEndWith0(std::chrono::milliseconds within) {
    run_->Signal(SIGTERM);
    EXPECT_EQ(run_->WaitForExit(within), std::optional<int>(0)) << "no end within " << within.count() << " ms";
  }

  std::unique_ptr<TerminalRun> run_;
  KeyRecorder output_;
};

TEST_F(TerminalTest, KeysAndClaimsGoOnWhileTheTerminalTakesNoOutputAndItsLinesComeLaterInOrder) {
  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2");
  SettingsFile settings(GameSettings(true));
  ASSERT_NO_FATAL_FAILURE(Start(settings.Path()));
  Type(kCtrlS);
  one.Tap(KEY_ENTER);  // its prompt for player 2 cannot be shown now
  // Read by a thread each, the two RETURNs are claimed in turn only when
  // they come apart.
  std::this_thread::sleep_for(100ms);
  two.Tap(KEY_ENTER);
  std::this_thread::sleep_for(100ms);
  one.Tap(KEY_W);
  EXPECT_EQ(output_.Take(2, 2s), (Events{Down(KEY_KP8), Up(KEY_KP8)})) << "player 1's keys stopped with the terminal";
  two.Tap(KEY_W);
  EXPECT_EQ(output_.Take(2, 2s), (Events{Down(KEY_I), Up(KEY_I)})) << "player 2 was not claimed";
  EXPECT_FALSE(run_->WaitForLine(prompt::kDone, 300ms)) << "the terminal showed output after Ctrl+S";

  Type(kCtrlQ);
  ASSERT_TRUE(run_->WaitForLine(prompt::kDone, 3s));
  EXPECT_EQ(run_->Lines(), (Lines{prompt::kInit, prompt::kPress, prompt::kPlayer1, prompt::kPress, prompt::kPlayer2,
                                  prompt::kDone}));

  // Stopped again, with a key held: the end is as prompt as ever and lets
  // go of it.
  Type(kCtrlS);
  one.Press(KEY_D);
  EXPECT_EQ(output_.Take(1, 2s), (Events{Down(KEY_KP6)}));
  ASSERT_NO_FATAL_FAILURE(ExpectEndWith0(2s));
  EXPECT_EQ(output_.Drain(1s), (Events{Up(KEY_KP6)}));
}

// Ctrl+S typed before the start, and a start with a line to say (a file
// that sends nothing): the line waits for the terminal, the start does not.
TEST_F(TerminalTest, CtrlSBeforeTheStartHoldsUpNeitherTheStartNorItsEnd) {
  VirtualKeyboard one("Test keyboard 1");
  SettingsFile settings("[player1]\n");
  run_ = std::make_unique<TerminalRun>(ProgramPath(), std::vector<std::string>{settings.Path()}, kCtrlS);
  ASSERT_TRUE(output_.Open(kOutputName, 5s, kOutputVendor, kOutputProduct))
      << "no virtual keyboard while the terminal takes no output";
  // No prompt can show: RETURN comes once the keyboard is read and the
  // start-up wait is surely over.
  ASSERT_TRUE(run_->WaitUntilOpen(one.Node(), 5s)) << "the keyboard was not opened";
  std::this_thread::sleep_for(1s);
  one.Tap(KEY_ENTER);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(run_->Lines(), Lines{}) << "the terminal showed output after Ctrl+S";

  // Ended while the terminal still takes nothing, which takes output again
  // at once: the end waits its short grace for the lines.
  run_->Signal(SIGTERM);
  run_->Type(kCtrlQ);
  EXPECT_EQ(run_->WaitForExit(2s), std::optional<int>(0));
  EXPECT_EQ(run_->Lines(), (Lines{"keyforker: " + settings.Path() + ": no entry of any player's table takes effect: no "
                                  "key will be sent",
                                  prompt::kInit, prompt::kPress, prompt::kPlayer1, prompt::kDone}));
}

// How the program is stopped: Ctrl+Z typed on its terminal, or the signals
// a program in the background gets when it reads or writes the terminal.
struct StopCase {
  const char* Name;
  int Signal;  // 0: Ctrl+Z on the terminal
};

class StopTest : public TerminalTest, public ::testing::WithParamInterface<StopCase> {
 protected:
  void StopIt() {
    if (GetParam().Signal == 0) {
      run_->Type(kCtrlZ);
    } else {
      run_->Signal(GetParam().Signal);
    }
  }
};

TEST_P(StopTest, LetsGoOfEveryKeyAndKeyboardBeforeItStopsAndTakesThemAgainWhenItGoesOn) {
  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2");
  KeyRecorder desktop;
  ASSERT_NO_FATAL_FAILURE(StartGrabbed(one, two, desktop));
  one.Press(KEY_W);
  EXPECT_EQ(output_.Take(1, 2s), (Events{Down(KEY_KP8)}));
  two.Press(KEY_LEFTCTRL);  // in no table: passes as typed
  EXPECT_EQ(output_.Take(1, 2s), (Events{Down(KEY_LEFTCTRL)}));

  StopIt();
  Events released = output_.Take(2, 2s);
  std::sort(released.begin(), released.end(), [](KeyEvent a, KeyEvent b) { return a.code < b.code; });
  EXPECT_EQ(released, (Events{Up(KEY_LEFTCTRL), Up(KEY_KP8)})) << "keys left down while it is stopped";
  ASSERT_TRUE(run_->WaitForStopped(true, 2s)) << "it did not stop";

  // Given back: the system has what is typed meanwhile.
  one.Tap(KEY_X);
  one.Release(KEY_W);
  EXPECT_EQ(desktop.Take(3, 1s), (Events{Down(KEY_X), Up(KEY_X), Up(KEY_W)}));
  two.Release(KEY_LEFTCTRL);

  run_->Signal(SIGCONT);
  ASSERT_TRUE(run_->WaitForStopped(false, 2s));
  EXPECT_EQ(output_.Take(1, 500ms), Events{}) << "what the system had while it was stopped came again";
  // Grabbed again: the other keys pass through the program alone.
  one.Tap(KEY_ESC);
  EXPECT_EQ(output_.Take(2, 2s), (Events{Down(KEY_ESC), Up(KEY_ESC)}));
  EXPECT_EQ(desktop.Take(1, 500ms), Events{}) << "the keyboard was not grabbed again";
  one.Tap(KEY_W);
  EXPECT_EQ(output_.Take(2, 2s), (Events{Down(KEY_KP8), Up(KEY_KP8)}));
  ASSERT_NO_FATAL_FAILURE(ExpectEndWith0(2s));
}

// The same stop with nothing typed while it lasts: going on grabs the
// claimed keyboards again by itself, before any key comes.
TEST_F(TerminalTest, AStopWithNothingTypedTakesTheKeyboardsAgainWhenItGoesOn) {
  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2");
  KeyRecorder desktop;
  ASSERT_NO_FATAL_FAILURE(StartGrabbed(one, two, desktop));
  Type(kCtrlZ);
  ASSERT_TRUE(run_->WaitForStopped(true, 2s)) << "it did not stop";
  run_->Signal(SIGCONT);
  ASSERT_TRUE(run_->WaitForStopped(false, 2s));
  std::this_thread::sleep_for(100ms);
  one.Tap(KEY_X);
  EXPECT_EQ(output_.Take(2, 2s), (Events{Down(KEY_X), Up(KEY_X)}));
  EXPECT_EQ(desktop.Drain(300ms), Events{}) << "the keyboard was not grabbed again when the program went on";
  ASSERT_NO_FATAL_FAILURE(ExpectEndWith0(2s));
}

// A key held on a keyboard that repeats it, as real ones do, and a pad
// button held when Ctrl+Z stops the program: each goes up once, and nothing
// follows that until the program goes on. What the player does while it
// stands still (let go, tap again) was the system's: it never comes out
// later, neither as keys nor on the pad. Counted over rounds, as the repeats
// fall at any moment of the stop.
class HeldAcrossStopTest : public TerminalTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HeldAcrossStopTest, EverythingGoesUpOnceAndWhatWasTypedWhileStoppedNeverComesOut) {
  const bool grab = GetParam();
  VirtualKeyboard one("Test keyboard 1", VirtualKeyboard::Keys::Full, PlaceOf(1),
                      VirtualKeyboard::Repeats::AsRealKeyboards);
  VirtualKeyboard two("Test keyboard 2");
  KeyRecorder desktop;
  ASSERT_TRUE(desktop.Open("Test keyboard 1", 2s));
  // Q works the pad's A button.
  SettingsFile settings(GrabSettings(grab) + "[pad1]\n0x51=a\n");
  ASSERT_NO_FATAL_FAILURE(Start(settings.Path()));
  KeyRecorder pad;
  ASSERT_TRUE(pad.Open("Keyforker pad 1", 2s)) << "no pad";
  ASSERT_NO_FATAL_FAILURE(ClaimBoth(one, two));
  const int rounds = Rounds(3);
  int sentAfterTheLetGo = 0, typedWhileStoppedCameOut = 0;
  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    desktop.Drain(50ms);
    output_.Drain(50ms);
    pad.Drain(50ms);
    one.Press(KEY_Q);
    one.Press(KEY_W);
    std::this_thread::sleep_for(400ms);
    run_->Type(kCtrlZ);
    ASSERT_TRUE(run_->WaitForStopped(true, 2s)) << "it did not stop";
    const Events sent = output_.Drain(200ms);
    const Events pressed = pad.Drain(50ms);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), Down(KEY_KP8));
    const auto letGo = std::find(sent.begin(), sent.end(), Up(KEY_KP8));
    ASSERT_NE(letGo, sent.end()) << "Keypad 8 left down while it is stopped: " << ::testing::PrintToString(sent);
    if (letGo + 1 != sent.end() || pressed != Events{Down(BTN_SOUTH), Up(BTN_SOUTH)}) {
      ++sentAfterTheLetGo;
      ADD_FAILURE() << "sent after the let-go: " << ::testing::PrintToString(sent) << ", on the pad "
                    << ::testing::PrintToString(pressed);
    }
    one.Release(KEY_W);
    one.Release(KEY_Q);
    one.Tap(KEY_W);
    one.Tap(KEY_Q);
    if (grab) {
      // Given back: the system has the keys typed while it stands still
      // (and the repeats of W until it was let go).
      Events typed = desktop.Drain(200ms);
      typed.erase(std::remove(typed.begin(), typed.end(), KeyEvent{KEY_W, 2}), typed.end());
      EXPECT_EQ(typed, (Events{Up(KEY_W), Up(KEY_Q), Down(KEY_W), Up(KEY_W), Down(KEY_Q), Up(KEY_Q)}));
    }
    run_->Signal(SIGCONT);
    ASSERT_TRUE(run_->WaitForStopped(false, 2s));
    const Events late = output_.Drain(300ms);
    const Events latePad = pad.Drain(50ms);
    if (!late.empty() || !latePad.empty()) {
      ++typedWhileStoppedCameOut;
      ADD_FAILURE() << "what was typed while it stood still came out after it went on: "
                    << ::testing::PrintToString(late) << ", on the pad " << ::testing::PrintToString(latePad);
    }
    // It plays on, with the keyboard grabbed again.
    one.Tap(KEY_W);
    EXPECT_EQ(output_.Take(2, 2s), (Events{Down(KEY_KP8), Up(KEY_KP8)}));
    one.Tap(KEY_Q);
    EXPECT_EQ(pad.Take(2, 2s), (Events{Down(BTN_SOUTH), Up(BTN_SOUTH)}));
    if (grab) {
      EXPECT_EQ(desktop.Drain(100ms), Events{}) << "the keyboard was not grabbed again";
    }
  }
  std::printf("grab=%d: sent after the let-go in %d of %d stops; typed while stopped came out in %d\n", grab ? 1 : 0,
              sentAfterTheLetGo, rounds, typedWhileStoppedCameOut);
  ASSERT_NO_FATAL_FAILURE(ExpectEndWith0(2s));
}

INSTANTIATE_TEST_SUITE_P(GrabOrNot, HeldAcrossStopTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Grab" : "NoGrab"; });

INSTANTIATE_TEST_SUITE_P(Ways, StopTest,
                         ::testing::Values(StopCase{"CtrlZ", 0}, StopCase{"BackgroundRead", SIGTTIN},
                                           StopCase{"BackgroundWrite", SIGTTOU}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.Name; });

}  // namespace
