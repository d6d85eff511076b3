// A player's keyboard that goes away and comes back, as a wireless keyboard
// that sleeps and wakes or a loose cable does, or another that takes its
// place.
#include <csignal>

#include "keyforker_vm_fixture.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kPlace1 = "usb-0000:00:14.0-1/input0";
const std::string kPlace2 = "usb-0000:00:14.0-2/input0";
const std::string kGone1 = "Player 1's keyboard went away.";
const std::string kBack1 = "Player 1's keyboard is back.";

using KeyboardReturnTest = KeyforkerVmTest;

TEST_F(KeyboardReturnTest, ThePlayersKeyboardPluggedInAgainIsTheirsAtOnceWhileTheOtherPlaysOn) {
  auto one = std::make_unique<VirtualKeyboard>("Test keyboard 1", VirtualKeyboard::Keys::Full, kPlace1);
  VirtualKeyboard two("Test keyboard 2", VirtualKeyboard::Keys::Full, kPlace2);
  SettingsFile settings(GameSettings(true));
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {one.get(), &two}));

  // Gone with W held: the program lets W's key go.
  one->Press(KEY_W);
  EXPECT_EQ(Emitted(1), (Events{Down(KEY_KP8)}));
  one.reset();
  EXPECT_EQ(Emitted(1), (Events{Up(KEY_KP8)}));
  ASSERT_TRUE(run_->WaitForLine(kGone1, 3s));
  two.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_I), Up(KEY_I)})) << "player 2 plays on";

  VirtualKeyboard again("Test keyboard 1", VirtualKeyboard::Keys::Full, kPlace1);
  ASSERT_TRUE(run_->WaitForLine(kBack1, 3s));
  again.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_KP8), Up(KEY_KP8)})) << "player 1 has the keyboard back without RETURN";
  EXPECT_EQ(Finish(SIGTERM), Events{});
  EXPECT_EQ(run_->OutLines(),
            (Lines{prompt::kInit, prompt::kPress, prompt::kPlayer1, prompt::kPress, prompt::kPlayer2, prompt::kDone,
                   kGone1, prompt::kPress, prompt::kPlayer1, kBack1, prompt::kDone}));
}

TEST_F(KeyboardReturnTest, AnotherKeyboardClaimsThePlayerByReturnAndTheOldOneIsNoOnesWhenItComes) {
  auto one = std::make_unique<VirtualKeyboard>("Test keyboard 1", VirtualKeyboard::Keys::Full, kPlace1);
  VirtualKeyboard spare("Test keyboard 3", VirtualKeyboard::Keys::Full, kPlace2);
  SettingsFile settings(GameSettings(false));
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {one.get()}));

  one.reset();
  ASSERT_TRUE(run_->WaitForLine(kGone1, 3s));
  // Without player 2's own keyboard, the spare is player 2's until it claims.
  spare.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_I), Up(KEY_I)}));
  spare.Tap(KEY_ENTER);
  ASSERT_TRUE(run_->WaitForLine(prompt::kDone, 3s, 2));
  spare.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_KP8), Up(KEY_KP8)})) << "the spare is player 1's now";

  // The old keyboard back is no longer player 1's: it plays as player 2.
  VirtualKeyboard again("Test keyboard 1", VirtualKeyboard::Keys::Full, kPlace1);
  ASSERT_TRUE(run_->WaitUntilOpen(again.Node(), 3s));
  again.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_I), Up(KEY_I)}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
  EXPECT_EQ(run_->OutLines(), (Lines{prompt::kInit, prompt::kPress, prompt::kPlayer1, prompt::kDone, kGone1,
                                     prompt::kPress, prompt::kPlayer1, prompt::kDone}));
}

// Unplugged and plugged in again while the program could not run (stopped,
// or the computer suspended): the kernel gives the keyboard its old number
// before the program has seen the old device go.
TEST_F(KeyboardReturnTest, AKeyboardBackUnderItsOldNumberWhileTheProgramWasStoppedIsThePlayersAgain) {
  auto one = std::make_unique<VirtualKeyboard>("Test keyboard 1", VirtualKeyboard::Keys::Full, kPlace1);
  VirtualKeyboard two("Test keyboard 2", VirtualKeyboard::Keys::Full, kPlace2);
  SettingsFile settings(GameSettings(true));
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {one.get(), &two}));
  const std::string node = one->Node();
  ASSERT_TRUE(run_->Pause(1s)) << "the program did not stop";
  one.reset();
  VirtualKeyboard again("Test keyboard 1", VirtualKeyboard::Keys::Full, kPlace1);
  ASSERT_EQ(again.Node(), node) << "the kernel gave the keyboard another number: the case is not made";
  run_->Signal(SIGCONT);
  ASSERT_TRUE(run_->WaitForLine(kBack1, 3s)) << ::testing::PrintToString(run_->OutLines());
  again.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_KP8), Up(KEY_KP8)}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
  EXPECT_EQ(run_->OutLines(),
            (Lines{prompt::kInit, prompt::kPress, prompt::kPlayer1, prompt::kPress, prompt::kPlayer2, prompt::kDone,
                   kGone1, prompt::kPress, prompt::kPlayer1, kBack1, prompt::kDone}));
}

}  // namespace
