// A player's keyboard that goes away and comes back, as a wireless keyboard
// that sleeps and wakes or a loose cable does, or another that takes its
// place.
#include <csignal>
#include <cstdio>
#include <thread>

#include "keyforker_vm_fixture.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kPlace1 = "usb-0000:00:14.0-1/input0";
const std::string kPlace2 = "usb-0000:00:14.0-2/input0";
const std::string kGone1 = "Player 1's keyboard went away.";
const std::string kBack1 = "Player 1's keyboard is back.";
const std::string kGone2 = "Player 2's keyboard went away.";
const std::string kBack2 = "Player 2's keyboard is back.";

using KeyboardReturnTest = KeyforkerVmTest;

// The game's settings with grab=1.
std::string GrabSettings() {
  std::string text = GameSettings(true);
  text.insert(text.find("askplayer2"), "grab=1\n");
  return text;
}

// A keyboard at `place` that repeats a held key as real ones do.
std::unique_ptr<VirtualKeyboard> Repeating(const std::string& name, const std::string& place) {
  return std::make_unique<VirtualKeyboard>(name, VirtualKeyboard::Keys::Full, place,
                                           VirtualKeyboard::Repeats::AsRealKeyboards);
}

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

// With grab=1 a player's keyboard that comes back with no key down is
// grabbed at once: a key held as soon as the program says it is back is the
// player's alone, its repeats and its release too.
TEST_F(KeyboardReturnTest, AKeyboardThatComesBackIsGrabbedAtOnceAndAKeyHeldRightAfterIsThePlayersAlone) {
  auto one = Repeating("Test keyboard 1", kPlace1);
  VirtualKeyboard two("Test keyboard 2", VirtualKeyboard::Keys::Full, kPlace2);
  SettingsFile settings(GrabSettings());
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {one.get(), &two}));
  const int rounds = Rounds(3);
  int reachedTheSystem = 0;
  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    one.reset();
    ASSERT_TRUE(run_->WaitForLine(kGone1, 3s, static_cast<size_t>(round)));
    one = Repeating("Test keyboard 1", kPlace1);
    KeyRecorder desktop;
    ASSERT_TRUE(desktop.Open("Test keyboard 1", 2s));
    ASSERT_TRUE(run_->WaitForLine(kBack1, 3s, static_cast<size_t>(round)));
    one->Press(KEY_W);
    std::this_thread::sleep_for(400ms);
    one->Release(KEY_W);
    const Events sent = output_.Drain(200ms);
    ASSERT_GE(sent.size(), 3u) << ::testing::PrintToString(sent);
    EXPECT_EQ(sent.front(), Down(KEY_KP8));
    EXPECT_EQ(sent.back(), Up(KEY_KP8));
    const Events system = desktop.Drain(100ms);
    if (!system.empty()) {
      ++reachedTheSystem;
      ADD_FAILURE() << "the system got the keys of the keyboard that came back: " << ::testing::PrintToString(system);
    }
  }
  std::printf("a key held as the keyboard came back reached the system in %d of %d rounds\n", reachedTheSystem,
              rounds);
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

// One that comes back with a key down (pressed while the program could not
// run) is grabbed once that key is up, as at the claim: the system had its
// press, and gets its repeats and release; the program sends nothing for it.
TEST_F(KeyboardReturnTest, AKeyboardThatComesBackWithAKeyDownIsGrabbedOnceThatKeyIsUp) {
  auto one = Repeating("Test keyboard 1", kPlace1);
  VirtualKeyboard two("Test keyboard 2", VirtualKeyboard::Keys::Full, kPlace2);
  SettingsFile settings(GrabSettings());
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {one.get(), &two}));
  ASSERT_TRUE(run_->Pause(1s)) << "the program did not stop";
  one.reset();
  one = Repeating("Test keyboard 1", kPlace1);
  KeyRecorder desktop;
  ASSERT_TRUE(desktop.Open("Test keyboard 1", 2s));
  one->Press(KEY_W);
  run_->Signal(SIGCONT);
  ASSERT_TRUE(run_->WaitForLine(kBack1, 3s)) << ::testing::PrintToString(run_->OutLines());
  std::this_thread::sleep_for(400ms);
  one->Release(KEY_W);
  Events system = desktop.Drain(200ms);
  ASSERT_GE(system.size(), 3u) << "the kernel repeated W while it was held: " << ::testing::PrintToString(system);
  EXPECT_EQ(system.front(), Down(KEY_W));
  EXPECT_EQ(system.back(), Up(KEY_W));
  EXPECT_EQ(output_.Drain(100ms), Events{}) << "the program sent something for a key the system had";
  std::this_thread::sleep_for(100ms);
  one->Tap(KEY_X);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_X), Up(KEY_X)}));
  EXPECT_EQ(desktop.Drain(200ms), Events{}) << "not grabbed once its key was up";
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

// Both players' keyboards unplugged while the program stood still (stopped,
// or the computer asleep) and plugged back in the other order, so that each
// has the node the other had: each is its player's again, known by what it
// is, and nobody is asked for RETURN. A run of the program each round, as
// the order in which it learns of the changes varies.
TEST_F(KeyboardReturnTest, KeyboardsThatComeBackInTheOtherOrderWhileItWasStoppedAreEachTheirPlayersAgain) {
  SettingsFile settings(GameSettings(true));
  const int rounds = Rounds(3);
  int unknown = 0;
  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto one = std::make_unique<VirtualKeyboard>("Test keyboard 1", VirtualKeyboard::Keys::Full, kPlace1);
    auto two = std::make_unique<VirtualKeyboard>("Test keyboard 2", VirtualKeyboard::Keys::Full, kPlace2);
    ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {one.get(), two.get()}));
    const std::string node1 = one->Node(), node2 = two->Node();
    ASSERT_TRUE(run_->Pause(1s)) << "the program did not stop";
    one.reset();
    two.reset();
    // The kernel gives the lowest free number first.
    two = std::make_unique<VirtualKeyboard>("Test keyboard 2", VirtualKeyboard::Keys::Full, kPlace2);
    one = std::make_unique<VirtualKeyboard>("Test keyboard 1", VirtualKeyboard::Keys::Full, kPlace1);
    ASSERT_EQ(one->Node(), node2) << "the keyboards did not swap their nodes: the case is not made";
    ASSERT_EQ(two->Node(), node1);
    run_->Signal(SIGCONT);
    const bool back = run_->WaitForLine(kBack1, 3s) && run_->WaitForLine(kBack2, 3s) &&
                      run_->WaitForLine(prompt::kDone, 3s, 2);
    one->Tap(KEY_W);
    const Events sent1 = output_.Take(2, 1s);
    two->Tap(KEY_W);
    const Events sent2 = output_.Take(2, 1s);
    if (!back || sent1 != Events{Down(KEY_KP8), Up(KEY_KP8)} || sent2 != Events{Down(KEY_I), Up(KEY_I)}) {
      ++unknown;
      ADD_FAILURE() << "a player's keyboard was not known: " << ::testing::PrintToString(sent1) << ", "
                    << ::testing::PrintToString(sent2) << "; " << ::testing::PrintToString(run_->OutLines());
    }
    EXPECT_EQ(Finish(SIGTERM), Events{});
  }
  std::printf("a keyboard back in another order was not known in %d of %d rounds\n", unknown, rounds);
}

}  // namespace
