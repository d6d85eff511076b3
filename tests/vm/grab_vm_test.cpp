// Keys kept to their player: with grab=1 a claimed keyboard is read by the
// program alone, once every key on it is up. Another reader of its event
// node (the desktop, in real life) stands beside it in each case.
#include <time.h>

#include <algorithm>
#include <csignal>
#include <thread>

#include "keyforker_vm_fixture.h"

namespace {

class GrabTest : public KeyforkerVmTest {
 protected:
  // The other reader of `keyboard`.
  void Watch(KeyRecorder& reader, const std::string& name) {
    ASSERT_TRUE(reader.Open(name, 2s)) << "cannot read " << name;
  }
};

// askplayer2=1 with grab=1 in [settings]; the player tables of GameSettings.
std::string Settings() {
  std::string text = GameSettings(true);
  text.insert(text.find("askplayer2"), "grab=1\n");
  return text;
}

TEST_F(GrabTest, AClaimedKeyboardIsTheProgramsAloneAndItsOtherKeysComeOutOfTheProgramsKeyboard) {
  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2"), three("Test keyboard 3");
  KeyRecorder desktop1, desktop3;
  ASSERT_NO_FATAL_FAILURE(Watch(desktop1, "Test keyboard 1"));
  ASSERT_NO_FATAL_FAILURE(Watch(desktop3, "Test keyboard 3"));
  SettingsFile settings(Settings());
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {&one, &two}));
  EXPECT_EQ(desktop1.Take(2, 1s), (Events{Down(KEY_ENTER), Up(KEY_ENTER)})) << "the claiming RETURN went up";

  one.Tap(KEY_W);  // player 1's table: Keypad 8
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_KP8), Up(KEY_KP8)}));
  one.Tap(KEY_ESC);  // in no table: passes as typed
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_ESC), Up(KEY_ESC)}));
  one.Tap(KEY_LEFTMETA);  // a key the router never sees passes too
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_LEFTMETA), Up(KEY_LEFTMETA)}));
  EXPECT_EQ(desktop1.Take(1, 500ms), Events{}) << "the other reader still gets the claimed keyboard's keys";

  // Player 2's keyboard is claimed too; the third is no one's and is left
  // alone: the other reader gets its keys, the program passes none.
  two.Tap(KEY_ESC);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_ESC), Up(KEY_ESC)}));
  three.Tap(KEY_X);
  EXPECT_EQ(desktop3.Take(2, 1s), (Events{Down(KEY_X), Up(KEY_X)}));
  EXPECT_EQ(Emitted(1), Events{});

  // The end gives the keyboard back.
  EXPECT_EQ(Finish(SIGTERM), Events{});
  one.Tap(KEY_X);
  EXPECT_EQ(desktop1.Take(2, 1s), (Events{Down(KEY_X), Up(KEY_X)}));
}

TEST_F(GrabTest, AKeyHeldAtTheClaimDelaysTheGrabUntilItIsLetGo) {
  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2");
  KeyRecorder desktop;
  ASSERT_NO_FATAL_FAILURE(Watch(desktop, "Test keyboard 1"));
  SettingsFile settings(Settings());
  ASSERT_NO_FATAL_FAILURE(Start({settings.Path()}));
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  one.Press(KEY_LEFTSHIFT);
  ASSERT_NO_FATAL_FAILURE(Claim(one, 2));
  ASSERT_NO_FATAL_FAILURE(Claim(two, 0));
  one.Tap(KEY_X);  // Shift is still down: not grabbed yet, the system types X
  EXPECT_EQ(desktop.Take(5, 1s),
            (Events{Down(KEY_LEFTSHIFT), Down(KEY_ENTER), Up(KEY_ENTER), Down(KEY_X), Up(KEY_X)}));
  EXPECT_EQ(Emitted(1), Events{}) << "a key of a keyboard not yet grabbed was passed on";
  one.Release(KEY_LEFTSHIFT);
  EXPECT_EQ(desktop.Take(1, 1s), (Events{Up(KEY_LEFTSHIFT)})) << "the system never saw Shift go up";
  // The other reader sees the release first; the program grabs the
  // keyboard a moment later, once it has read it.
  std::this_thread::sleep_for(200ms);
  one.Tap(KEY_X);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_X), Up(KEY_X)}));
  EXPECT_EQ(desktop.Take(1, 500ms), Events{});
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

TEST_F(GrabTest, WithoutGrabNothingIsGrabbed) {
  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2");
  KeyRecorder desktop;
  ASSERT_NO_FATAL_FAILURE(Watch(desktop, "Test keyboard 1"));
  SettingsFile settings(GameSettings(true));
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {&one, &two}));
  one.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_KP8), Up(KEY_KP8)}));
  EXPECT_EQ(desktop.Take(4, 1s), (Events{Down(KEY_ENTER), Up(KEY_ENTER), Down(KEY_W), Up(KEY_W)}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

TEST_F(GrabTest, TheGrabOptionGrabsAsTheSettingDoes) {
  VirtualKeyboard one("Test keyboard 1");
  KeyRecorder desktop;
  ASSERT_NO_FATAL_FAILURE(Watch(desktop, "Test keyboard 1"));
  SettingsFile settings(GameSettings(false));
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({"--grab", settings.Path()}, {&one}));
  EXPECT_EQ(desktop.Take(2, 1s), (Events{Down(KEY_ENTER), Up(KEY_ENTER)}));
  // The program grabs the keyboard once it has handled the claim, which
  // the closing line shows: a moment after that line.
  std::this_thread::sleep_for(200ms);
  one.Tap(KEY_TAB);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_TAB), Up(KEY_TAB)}));
  EXPECT_EQ(desktop.Take(1, 500ms), Events{});
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

TEST_F(GrabTest, AKeyboardThatMovesAPointerTooIsLeftToTheSystemWithOneLine) {
  VirtualKeyboard one("Test keyboard 1", VirtualKeyboard::Keys::WithPointer), two("Test keyboard 2");
  KeyRecorder desktop;
  ASSERT_NO_FATAL_FAILURE(Watch(desktop, "Test keyboard 1"));
  SettingsFile settings(Settings());
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {&one, &two}));
  std::this_thread::sleep_for(200ms);
  one.Move(5, -3);
  one.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_KP8), Up(KEY_KP8)}));
  EXPECT_EQ(desktop.Take(4, 1s), (Events{Down(KEY_ENTER), Up(KEY_ENTER), Down(KEY_W), Up(KEY_W)}))
      << "the system lost the keyboard";
  EXPECT_EQ(desktop.Motions(), 2) << "the system lost the pointer";
  two.Tap(KEY_ESC);  // the other keyboard is grabbed
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_ESC), Up(KEY_ESC)}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
  const std::vector<std::string>& lines = run_->OutLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "Player 1's keyboard moves a pointer too: it is left to the system, which gets its keys as "
                       "typed."),
            1)
      << ::testing::PrintToString(lines);
}

// A key pressed in the instant after the RETURN that claims a keyboard,
// while the others play: the keyboard is grabbed as the claim is handled, and
// the key reached either the system or the program, never both and never
// neither. Each round a new keyboard claims player 1's place, the last one
// gone, at a moment that moves from round to round.
TEST_F(GrabTest, AKeyPressedAsAClaimedKeyboardIsGrabbedReachesTheSystemOrTheProgramOnce) {
  auto one = std::make_unique<VirtualKeyboard>("Test keyboard 1", VirtualKeyboard::Keys::Full, PlaceOf(1));
  VirtualKeyboard two("Test keyboard 2", VirtualKeyboard::Keys::Full, PlaceOf(2));
  SettingsFile settings(Settings());
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, {one.get(), &two}));
  const int rounds = Rounds(60);
  int bySystem = 0, byProgram = 0, lost = 0;
  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    one.reset();
    ASSERT_TRUE(run_->WaitForLine("Player 1's keyboard went away.", 3s, static_cast<size_t>(round)));
    // A place of its own each round: a new keyboard, not the old one back.
    one = std::make_unique<VirtualKeyboard>("Test keyboard 1", VirtualKeyboard::Keys::Full, PlaceOf(100 + round));
    KeyRecorder desktop;
    ASSERT_NO_FATAL_FAILURE(Watch(desktop, "Test keyboard 1"));
    ASSERT_TRUE(run_->WaitUntilOpen(one->Node(), 3s));
    two.Tap(KEY_W);  // player 2 plays on
    EXPECT_EQ(Emitted(2), (Events{Down(KEY_I), Up(KEY_I)}));
    one->Tap(KEY_ENTER);
    // Up to 200 us after the claiming release, with the program at work
    // meanwhile.
    const timespec pause{0, (round % 30) * 7000L};
    nanosleep(&pause, nullptr);
    one->Press(KEY_Q);
    std::this_thread::sleep_for(20ms);
    one->Release(KEY_Q);
    ASSERT_TRUE(run_->WaitForLine(prompt::kDone, 3s, static_cast<size_t>(round) + 1));
    const Events system = desktop.Drain(50ms);
    const Events sent = output_.Drain(50ms);
    const Events claim{Down(KEY_ENTER), Up(KEY_ENTER)};
    if (system == Events{Down(KEY_ENTER), Up(KEY_ENTER), Down(KEY_Q), Up(KEY_Q)} && sent.empty()) {
      ++bySystem;
    } else if (system == claim && sent == (Events{Down(KEY_Q), Up(KEY_Q)})) {
      ++byProgram;
    } else {
      ++lost;
      ADD_FAILURE() << "Q reached the system as " << ::testing::PrintToString(system) << " and was sent as "
                    << ::testing::PrintToString(sent);
    }
  }
  std::printf("Q typed by the keyboard in %d rounds, passed on in %d, lost, twice or left down in %d\n", bySystem,
              byProgram, lost);
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

}  // namespace
