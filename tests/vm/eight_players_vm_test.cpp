// Eight players at once (players=8), each on a uinput keyboard that plays a
// physical one, and a ninth keyboard that no player claims: the prompts in
// turn, each player's keys through that player's own table and pad, and the
// places of players whose keyboards go away.
#include <csignal>
#include <thread>

#include "keyforker_vm_fixture.h"

namespace {

using Lines = std::vector<std::string>;

std::string Gone(int player) { return "Player " + std::to_string(player) + "'s keyboard went away."; }
std::string Back(int player) { return "Player " + std::to_string(player) + "'s keyboard is back."; }

// The start's lines: "init", then each player asked for in turn, then the
// closing line.
Lines StartLines() {
  Lines lines{prompt::kInit};
  for (int player = 1; player <= kEightPlayers; ++player) {
    lines.push_back(prompt::kPress);
    lines.push_back(prompt::ForPlayer(player));
  }
  lines.push_back(prompt::kDone);
  return lines;
}

using EightPlayersTest = KeyforkerVmTest;

TEST_F(EightPlayersTest, EachClaimsInTurnAndTypesThroughTheirOwnTableAndPadAndANinthKeyboardSendsNothing) {
  const auto keyboards = Keyboards(kEightPlayers + 1);
  VirtualKeyboard& ninth = *keyboards.back();
  SettingsFile settings(EightPlayerSettings("", "0x20=a\n"));  // Space: the pad's A
  ASSERT_NO_FATAL_FAILURE(Start({settings.Path()}));

  // Every pad before "init", in player order.
  const Lines& out = run_->OutLines();
  ASSERT_EQ(out.size(), static_cast<size_t>(kEightPlayers) + 1) << ::testing::PrintToString(out);
  KeyRecorder pads[kEightPlayers];
  for (int player = 1; player <= kEightPlayers; ++player) {
    const std::string name = "Keyforker pad " + std::to_string(player);
    EXPECT_EQ(out[static_cast<size_t>(player - 1)],
              "Pad for player " + std::to_string(player) + ": " + name + " (" + FindEventNode(name) + ")");
    ASSERT_TRUE(pads[player - 1].Open(name, 2s)) << "no " << name;
  }

  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  ASSERT_NO_FATAL_FAILURE(Claim(*keyboards[0], 2));
  // A claimed keyboard holds one place only; and until every player has a
  // keyboard, nothing is sent, neither keys nor pads.
  keyboards[0]->Tap(KEY_ENTER);
  keyboards[0]->Tap(KEY_W);
  keyboards[0]->Tap(KEY_SPACE);
  for (int player = 2; player <= kEightPlayers; ++player) {
    const int next = player < kEightPlayers ? player + 1 : 0;
    ASSERT_NO_FATAL_FAILURE(Claim(*keyboards[static_cast<size_t>(player - 1)], next));
  }
  EXPECT_EQ(output_.Drain(300ms), Events{}) << "a key was sent before every player had a keyboard";

  for (int player = 1; player <= kEightPlayers; ++player) {
    SCOPED_TRACE("player " + std::to_string(player));
    VirtualKeyboard& keyboard = *keyboards[static_cast<size_t>(player - 1)];
    keyboard.Tap(KEY_W);
    keyboard.Tap(KEY_D);
    EXPECT_EQ(Emitted(4),
              (Events{Down(FKeyOf(player)), Up(FKeyOf(player)), Down(DigitOf(player)), Up(DigitOf(player))}));
    keyboard.Tap(KEY_SPACE);
    EXPECT_EQ(pads[player - 1].Take(2, 2s), (Events{Down(BTN_SOUTH), Up(BTN_SOUTH)}));
  }
  for (const int key : {KEY_W, KEY_D, KEY_SPACE, KEY_ENTER}) ninth.Tap(key);
  EXPECT_EQ(output_.Drain(300ms), Events{}) << "the keyboard no player claimed";
  // Whatever the pads were sent has come meanwhile.
  for (int player = 1; player <= kEightPlayers; ++player)
    EXPECT_EQ(pads[player - 1].Drain(10ms), Events{}) << "pad " << player << " moved for another's key";

  EXPECT_EQ(Finish(SIGTERM), Events{});
  Lines expected = out;
  expected.resize(kEightPlayers);
  const Lines start = StartLines();
  expected.insert(expected.end(), start.begin(), start.end());
  EXPECT_EQ(run_->OutLines(), expected);
}

// With grab=1 every claimed keyboard is the program's alone; the ninth is
// left to the system. Players whose keyboards go away play on beside the
// others; a keyboard back at its place is its player's again, and RETURN
// on the ninth takes the place of the lowest-numbered player still without
// one.
TEST_F(EightPlayersTest, WithGrabEachClaimedKeyboardIsGrabbedAndTheNinthTakesTheLowestGonePlayersPlace) {
  auto keyboards = Keyboards(kEightPlayers + 1);
  VirtualKeyboard& ninth = *keyboards.back();
  KeyRecorder desktop[kEightPlayers + 1];
  for (int number = 1; number <= kEightPlayers + 1; ++number)
    ASSERT_TRUE(desktop[number - 1].Open("Test keyboard " + std::to_string(number), 2s));
  SettingsFile settings(EightPlayerSettings("grab=1\n"));
  ASSERT_NO_FATAL_FAILURE(StartAndClaim({settings.Path()}, FirstOf(keyboards, kEightPlayers)));
  // Each keyboard is grabbed a moment after its claim has been handled.
  std::this_thread::sleep_for(200ms);

  const auto types = [&](int number, int player) {
    SCOPED_TRACE("keyboard " + std::to_string(number) + " as player " + std::to_string(player));
    keyboards[static_cast<size_t>(number - 1)]->Tap(KEY_W);
    EXPECT_EQ(Emitted(2), (Events{Down(FKeyOf(player)), Up(FKeyOf(player))}));
  };
  for (int player = 1; player <= kEightPlayers; ++player) {
    types(player, player);
    // The program has sent W's target: a W that reached the system too has
    // come by now.
    EXPECT_EQ(desktop[player - 1].Drain(20ms), (Events{Down(KEY_ENTER), Up(KEY_ENTER)}))
        << "the system got more than the claim of player " << player << "'s keyboard";
  }
  ninth.Tap(KEY_W);
  EXPECT_EQ(desktop[kEightPlayers].Take(2, 1s), (Events{Down(KEY_W), Up(KEY_W)}));
  EXPECT_EQ(output_.Drain(300ms), Events{}) << "the keyboard no player claimed";

  const auto unplug = [&](int number) {
    keyboards[static_cast<size_t>(number - 1)].reset();
    ASSERT_TRUE(run_->WaitForLine(Gone(number), 3s)) << ::testing::PrintToString(run_->OutLines());
  };
  const auto plugIn = [&](int number) {
    keyboards[static_cast<size_t>(number - 1)] = std::make_unique<VirtualKeyboard>(
        "Test keyboard " + std::to_string(number), VirtualKeyboard::Keys::Full, PlaceOf(number));
  };
  ASSERT_NO_FATAL_FAILURE(unplug(3));
  plugIn(3);
  ASSERT_TRUE(run_->WaitForLine(Back(3), 3s)) << ::testing::PrintToString(run_->OutLines());
  std::this_thread::sleep_for(200ms);
  types(3, 3);

  ASSERT_NO_FATAL_FAILURE(unplug(5));
  ASSERT_NO_FATAL_FAILURE(unplug(2));
  types(4, 4);  // the others play on
  ninth.Tap(KEY_ENTER);
  // Player 2's place taken, the prompt asks for player 5 once more.
  ASSERT_TRUE(run_->WaitForLine(prompt::ForPlayer(5), 3s, 3)) << ::testing::PrintToString(run_->OutLines());
  std::this_thread::sleep_for(200ms);
  types(kEightPlayers + 1, 2);

  plugIn(5);
  ASSERT_TRUE(run_->WaitForLine(Back(5), 3s)) << ::testing::PrintToString(run_->OutLines());
  std::this_thread::sleep_for(200ms);
  types(5, 5);
  // Player 2's old keyboard back: its place is the ninth's now.
  plugIn(2);
  ASSERT_TRUE(run_->WaitUntilOpen(keyboards[1]->Node(), 3s)) << "the keyboard plugged in again was not opened";
  for (const int key : {KEY_W, KEY_ENTER, KEY_W}) keyboards[1]->Tap(key);
  EXPECT_EQ(output_.Drain(300ms), Events{}) << "player 2's old keyboard";
  types(kEightPlayers + 1, 2);

  // The last player's keyboard goes and comes back as the others' do.
  ASSERT_NO_FATAL_FAILURE(unplug(kEightPlayers));
  plugIn(kEightPlayers);
  ASSERT_TRUE(run_->WaitForLine(Back(kEightPlayers), 3s)) << ::testing::PrintToString(run_->OutLines());
  types(kEightPlayers, kEightPlayers);

  EXPECT_EQ(Finish(SIGTERM), Events{});
  Lines expected = StartLines();
  const Lines after{Gone(3), prompt::kPress, prompt::ForPlayer(3), Back(3), prompt::kDone,
                    Gone(5), prompt::kPress, prompt::ForPlayer(5), Gone(2), prompt::kPress, prompt::ForPlayer(2),
                    prompt::kPress, prompt::ForPlayer(5), Back(5), prompt::kDone,
                    Gone(8), prompt::kPress, prompt::ForPlayer(8), Back(8), prompt::kDone};
  expected.insert(expected.end(), after.begin(), after.end());
  EXPECT_EQ(run_->OutLines(), expected);
}

}  // namespace
