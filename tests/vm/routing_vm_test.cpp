// Which keyboard is whose, and what the program's virtual keyboard sends
// for each key typed on uinput keyboards that play the physical ones.
#include <algorithm>
#include <csignal>

#include "keyforker_vm_fixture.h"

namespace {

KeyEvent Again(int code) { return {code, 2}; }

// Events of different keyboards may be handled in either order.
Events Sorted(Events events) {
  std::sort(events.begin(), events.end(),
            [](KeyEvent a, KeyEvent b) { return a.code != b.code ? a.code < b.code : a.value < b.value; });
  return events;
}

using RoutingTest = KeyforkerVmTest;

TEST_F(RoutingTest, EachClaimedKeyboardGoesThroughItsPlayersTableAndAThirdIsLeftAlone) {
  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2"), three("Test keyboard 3");
  SettingsFile settings(GameSettings(true));
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {&one, &two}));

  // Player 1's W is Keypad 8, player 2's W is I; the third keyboard's W and
  // an unmapped key come to nothing, as the next mapped key shows.
  one.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_KP8), Up(KEY_KP8)}));
  three.Tap(KEY_W);
  one.Tap(KEY_Q);
  two.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_I), Up(KEY_I)}));
  two.Press(KEY_D);
  one.Press(KEY_D);
  EXPECT_EQ(Sorted(Emitted(2)), Sorted({Down(KEY_L), Down(KEY_KP6)}));
  two.Release(KEY_D);
  one.Release(KEY_D);
  EXPECT_EQ(Sorted(Emitted(2)), Sorted({Up(KEY_L), Up(KEY_KP6)}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
  EXPECT_EQ(run_->OutLines(), (std::vector<std::string>{prompt::kInit, prompt::kPress, prompt::kPlayer1,
                                                        prompt::kPress, prompt::kPlayer2, prompt::kDone}));
}

TEST_F(RoutingTest, WithoutAskingPlayer2EveryOtherKeyboardIsPlayer2sIncludingOnePluggedInLater) {
  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2");
  SettingsFile settings(GameSettings(false));
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {&one}));
  EXPECT_EQ(run_->OutLines(),
            (std::vector<std::string>{prompt::kInit, prompt::kPress, prompt::kPlayer1, prompt::kDone}));

  two.Tap(KEY_A);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_J), Up(KEY_J)}));
  VirtualKeyboard later("Test keyboard 3");
  ASSERT_TRUE(run_->WaitUntilOpen(later.Node(), 3s)) << "the new keyboard was not opened";
  later.Tap(KEY_S);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_K), Up(KEY_K)}));
  one.Tap(KEY_S);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_KP2), Up(KEY_KP2)}));

  // A key of a keyboard no one claimed, known only by its repeat (as after
  // events lost to a full buffer): the kernel makes no release for it when
  // the keyboard goes, so only the program's own account frees its target.
  later.Repeat(KEY_D);
  EXPECT_EQ(Emitted(1), (Events{Down(KEY_L)}));
  later.Unplug();
  EXPECT_EQ(Emitted(1), (Events{Up(KEY_L)})) << "the target of a keyboard that went away stayed down";
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

TEST_F(RoutingTest, KeysBeforeThePromptCountForNothing) {
  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2");
  SettingsFile settings(GameSettings(true));
  ASSERT_NO_FATAL_FAILURE(Start({settings.Path()}));
  // "init" shows with the keyboards open: a RETURN now claims nothing, and
  // a W held from now on sends nothing, not even when let go later.
  one.Tap(KEY_ENTER);
  one.Press(KEY_W);
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  ASSERT_NO_FATAL_FAILURE(Claim(two, 2));
  ASSERT_NO_FATAL_FAILURE(Claim(one, 0));
  one.Release(KEY_W);
  two.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_KP8), Up(KEY_KP8)})) << "the first keyboard claimed after the prompt is player 1's";
  one.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_I), Up(KEY_I)}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

TEST_F(RoutingTest, KeypadEnterClaimsAsTheBigOneDoesAndEnterIsAKeyLikeAnyOtherAfterwards) {
  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2");
  SettingsFile settings(
      "[settings]\naskplayer2=1\n"
      "[player1]\n13=0x41\n0x57=0x68\n"
      "[player2]\n65=74\n");
  ASSERT_NO_FATAL_FAILURE(Start({settings.Path()}));
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  ASSERT_NO_FATAL_FAILURE(Claim(one, 2, KEY_KPENTER));
  ASSERT_NO_FATAL_FAILURE(Claim(two, 0, KEY_ENTER));
  one.Tap(KEY_KPENTER);
  one.Tap(KEY_W);
  Events emitted = Emitted(4);
  EXPECT_EQ(emitted, (Events{Down(KEY_A), Up(KEY_A), Down(KEY_KP8), Up(KEY_KP8)}));
  two.Tap(KEY_A);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_J), Up(KEY_J)}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

TEST_F(RoutingTest, AKeyboardPluggedInLaterCanBeClaimedByPlayer2) {
  VirtualKeyboard one("Test keyboard 1");
  SettingsFile settings(GameSettings(true));
  ASSERT_NO_FATAL_FAILURE(Start({settings.Path()}));
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  ASSERT_NO_FATAL_FAILURE(Claim(one, 2));
  VirtualKeyboard two("Test keyboard 2");
  ASSERT_TRUE(run_->WaitUntilOpen(two.Node(), 3s)) << "the new keyboard was not opened";
  ASSERT_NO_FATAL_FAILURE(Claim(two, 0));
  two.Tap(KEY_SPACE);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_U), Up(KEY_U)}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

TEST_F(RoutingTest, AKeyboardUnpluggedWhileHoldingAMappedKeyHasItsTargetReleasedAndComesBackAsANewKeyboard) {
  VirtualKeyboard one("Test keyboard 1");
  auto two = std::make_unique<VirtualKeyboard>("Test keyboard 2");
  SettingsFile settings(GameSettings(true));
  ASSERT_NO_FATAL_FAILURE(Start({settings.Path()}));
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  ASSERT_NO_FATAL_FAILURE(Claim(one, 2));
  ASSERT_NO_FATAL_FAILURE(Claim(*two, 0));
  two->Press(KEY_W);
  two->Press(KEY_A);
  // A key whose press the kernel never passed on as such, only its repeat
  // (as after events lost to a full buffer): the kernel makes no release for
  // it when the keyboard goes, so only the program's own account frees L.
  two->Repeat(KEY_D);
  one.Press(KEY_D);
  EXPECT_EQ(Sorted(Emitted(4)), Sorted({Down(KEY_I), Down(KEY_J), Down(KEY_L), Down(KEY_KP6)}));
  two.reset();
  EXPECT_EQ(Sorted(Emitted(3)), Sorted({Up(KEY_I), Up(KEY_J), Up(KEY_L)})) << "only the unplugged keyboard's targets";

  // Plugged in again it is a keyboard nobody claimed: with player 2 asked
  // for, its keys are not translated.
  VirtualKeyboard again("Test keyboard 2");
  ASSERT_TRUE(run_->WaitUntilOpen(again.Node(), 3s)) << "the keyboard plugged in again was not opened";
  again.Tap(KEY_W);
  one.Release(KEY_D);
  EXPECT_EQ(Emitted(1), (Events{Up(KEY_KP6)}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

TEST_F(RoutingTest, AutoRepeatOfAMappedKeyRepeatsItsTarget) {
  VirtualKeyboard one("Test keyboard 1");
  SettingsFile settings(GameSettings(false));
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {&one}));
  one.Press(KEY_A);
  one.Repeat(KEY_A);
  one.Repeat(KEY_A);
  one.Release(KEY_A);
  EXPECT_EQ(Emitted(4), (Events{Down(KEY_KP4), Again(KEY_KP4), Again(KEY_KP4), Up(KEY_KP4)}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

// The kernel drops a press of a key already down on a device: a second
// holder of a target makes it repeat, and it goes up with its last holder.
TEST_F(RoutingTest, ATargetSharedByTwoKeysGoesUpWithItsLastHolder) {
  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2");
  SettingsFile settings(
      "[settings]\naskplayer2=1\n"
      "[player1]\n0x57=0x68\n0x26=0x68\n0x41=0x64\n"  // W and Up -> Keypad 8, A -> Keypad 4
      "[player2]\n0x57=0x68\n");           // and player 2's W too
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {&one, &two}));
  one.Press(KEY_W);
  one.Press(KEY_UP);
  two.Press(KEY_W);
  EXPECT_EQ(Emitted(3), (Events{Down(KEY_KP8), Again(KEY_KP8), Again(KEY_KP8)}));
  one.Release(KEY_W);
  two.Release(KEY_W);
  one.Tap(KEY_A);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_KP4), Up(KEY_KP4)})) << "released before its last holder let go";
  one.Release(KEY_UP);
  EXPECT_EQ(Emitted(1), (Events{Up(KEY_KP8)}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

// While the program cannot read, its keyboard's buffer overflows and the
// kernel drops what it held: what the keys did meanwhile is learnt from the
// keyboard's state, so a target whose key was let go goes up, and a key
// pressed meanwhile and still held sends its target.
TEST_F(RoutingTest, KeysChangedWhileEventsWereLostAreSentAsTheyAreNow) {
  VirtualKeyboard one("Test keyboard 1");
  SettingsFile settings(GameSettings(false));
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {&one}));
  one.Press(KEY_W);
  EXPECT_EQ(Emitted(1), (Events{Down(KEY_KP8)}));

  ASSERT_TRUE(run_->Pause(1s)) << "the program did not stop";
  for (int i = 0; i < 200; ++i) one.Tap(KEY_Q);  // far more than a keyboard's buffer holds
  one.Release(KEY_W);
  one.Press(KEY_A);
  run_->Signal(SIGCONT);

  EXPECT_EQ(Sorted(Emitted(2)), Sorted({Up(KEY_KP8), Down(KEY_KP4)}));
  one.Release(KEY_A);
  EXPECT_EQ(Emitted(1), (Events{Up(KEY_KP4)}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

// The virtual keyboard cannot release a Shift or Control that a physical
// keyboard holds: a mapped modifier sends its target alone.
struct ModifierCase {
  int typed;
  int target;
};

void PrintTo(const ModifierCase& c, std::ostream* os) { *os << "typed " << c.typed << ", sent " << c.target; }

class MappedModifierTest : public KeyforkerVmTest, public ::testing::WithParamInterface<ModifierCase> {};

TEST_P(MappedModifierTest, SendsItsTargetAndNothingForTheModifierItself) {
  VirtualKeyboard one("Test keyboard 1");
  SettingsFile settings(
      "[settings]\naskplayer2=0\n"
      "[player1]\n16=0x60\n17=0xA1\n");  // Shift -> Keypad 0, Control -> right Shift
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {&one}));
  one.Press(GetParam().typed);
  one.Repeat(GetParam().typed);
  one.Release(GetParam().typed);
  EXPECT_EQ(Emitted(3), (Events{Down(GetParam().target), Again(GetParam().target), Up(GetParam().target)}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

INSTANTIATE_TEST_SUITE_P(BothSides, MappedModifierTest,
                         ::testing::Values(ModifierCase{KEY_LEFTSHIFT, KEY_KP0}, ModifierCase{KEY_RIGHTSHIFT, KEY_KP0},
                                           ModifierCase{KEY_LEFTCTRL, KEY_RIGHTSHIFT},
                                           ModifierCase{KEY_RIGHTCTRL, KEY_RIGHTSHIFT}));

TEST_F(RoutingTest, ItsOwnKeyboardIsNeverReadBack) {
  VirtualKeyboard one("Test keyboard 1");
  // W sends I and I sends W for either player: were the program's own
  // keyboard read as player 2's, every key would come back and echo on.
  SettingsFile settings(
      "[settings]\naskplayer2=0\n"
      "[player1]\n0x57=0x49\n0x49=0x57\n"
      "[player2]\n0x57=0x49\n0x49=0x57\n");
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {&one}));
  one.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_I), Up(KEY_I)}));
  EXPECT_EQ(output_.Drain(300ms), Events{});
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

}  // namespace
