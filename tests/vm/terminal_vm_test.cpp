// The program on a terminal of its own, as a player at a shell runs it: a
// terminal that takes no output (Ctrl+S) holds up no key, and Ctrl+Z (or a
// background read or write of the terminal) stops it only once it has let
// go of everything.
#include <csignal>
#include <thread>

#include "keyforker_vm_fixture.h"
#include "terminal_run.h"

namespace {

using Lines = std::vector<std::string>;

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
  ASSERT_TRUE(desktop.Open("Test keyboard 1", 2s));
  std::string text = GameSettings(true);
  text.insert(text.find("askplayer2"), "grab=1\n");
  SettingsFile settings(text);
  ASSERT_NO_FATAL_FAILURE(Start(settings.Path()));
  one.Tap(KEY_ENTER);
  ASSERT_TRUE(run_->WaitForLine(prompt::kPlayer2, 3s));
  two.Tap(KEY_ENTER);
  ASSERT_TRUE(run_->WaitForLine(prompt::kDone, 3s));
  EXPECT_EQ(desktop.Take(2, 1s), (Events{Down(KEY_ENTER), Up(KEY_ENTER)}));
  // The keyboards are taken a moment after the closing line.
  std::this_thread::sleep_for(200ms);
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
  // Taken again: the other keys pass through the program alone.
  one.Tap(KEY_ESC);
  EXPECT_EQ(output_.Take(2, 2s), (Events{Down(KEY_ESC), Up(KEY_ESC)}));
  EXPECT_EQ(desktop.Take(1, 500ms), Events{}) << "the keyboard was not taken again";
  one.Tap(KEY_W);
  EXPECT_EQ(output_.Take(2, 2s), (Events{Down(KEY_KP8), Up(KEY_KP8)}));
  ASSERT_NO_FATAL_FAILURE(ExpectEndWith0(2s));
}

INSTANTIATE_TEST_SUITE_P(Ways, StopTest,
                         ::testing::Values(StopCase{"CtrlZ", 0}, StopCase{"BackgroundRead", SIGTTIN},
                                           StopCase{"BackgroundWrite", SIGTTOU}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.Name; });

}  // namespace
