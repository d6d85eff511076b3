#include "router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "routing_recorders.h"

namespace {

constexpr uint32_t KbdA = 0x1001;
constexpr uint32_t KbdB = 0x2002;
constexpr uint32_t KbdC = 0x3003;  // attached after the assignments

constexpr uint16_t KeypadEnter = 0x11C;  // a key of its own that reports RETURN

KeyEvent Down(uint32_t device, uint16_t vk, KeySide side = KeySide::Left, uint16_t code = 0) {
  return {device, vk, true, false, side, code};
}
KeyEvent Up(uint32_t device, uint16_t vk, uint16_t code = 0) { return {device, vk, false, true, KeySide::Left, code}; }
KeyEvent ReturnDown(uint32_t device) { return Down(device, VK_RETURN_CODE); }
KeyEvent ReturnUp(uint32_t device) { return Up(device, VK_RETURN_CODE); }
// The platform names the release twice (Windows: the break flag and the key's
// message); the claim reads one, the sending the other.
KeyEvent Split(uint32_t device, uint16_t vk, bool pressed, bool released) {
  return {device, vk, pressed, released, KeySide::Left, 0};
}

// The keyboard of a player's seat; 0 for none.
uint32_t SeatKeyboard(const RoutingState& state, Player player) { return state.Seats[IndexOf(player)].Keyboard; }

const std::vector<LabelCall> ToPlayer2 = {Hide(PromptLabel::text1a), Hide(PromptLabel::text1b),
                                          Show(PromptLabel::text2a), Show(PromptLabel::text2b)};
const std::vector<LabelCall> Player1Done = {Hide(PromptLabel::text1a), Hide(PromptLabel::text1b),
                                            Show(PromptLabel::text3)};
const std::vector<LabelCall> Player2Done = {Hide(PromptLabel::text2a), Hide(PromptLabel::text2b),
                                            Show(PromptLabel::text3)};

std::vector<LabelCall> Concat(std::vector<LabelCall> a, const std::vector<LabelCall>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Scenario {
  std::string Name;
  bool AskPlayer2;
  bool Armed;
  std::vector<KeyEvent> Events;
  uint32_t Player1;
  uint32_t Player2;
  std::vector<LabelCall> Labels;
  std::vector<SendCall> Sends;
  // When set, the input is armed only after this many events, as the
  // start-up timer does in the middle of what the players type.
  std::size_t ArmAfter = NotArmedLater;
  static constexpr std::size_t NotArmedLater = ~std::size_t{0};
};

// Each scenario feeds its events in order to fresh state and compares the
// assignments, the label calls and the routed keys as whole sequences.
const std::vector<Scenario> Scenarios = {
    {"NotArmedIgnoresEverything", false, false,
     {ReturnDown(KbdA), ReturnUp(KbdA), Down(KbdA, 'A'), Up(KbdB, 'B')}, 0, 0, {}, {}},
    {"ReturnDownNeverAssigns", false, true,
     {ReturnDown(KbdA), ReturnDown(KbdB), Down(KbdA, 'A')}, 0, 0, {}, {}},
    {"ReleaseAssignsPlayer1AndIsNotRouted", false, true,
     {ReturnDown(KbdA), ReturnUp(KbdA)}, KbdA, 0, Player1Done, {}},
    {"KeypadEnterAssigns", true, true,
     {Up(KbdA, VK_RETURN_CODE, KeypadEnter), Up(KbdB, VK_RETURN_CODE, KeypadEnter)}, KbdA, KbdB,
     Concat(ToPlayer2, Player2Done), {}},
    // The assignment reads the release as the message says, the sending as
    // the break flag says: a release message without the break flag still
    // assigns.
    {"AssignmentReadsMessageNotFlags", false, true,
     {Split(KbdA, VK_RETURN_CODE, true, true)}, KbdA, 0, Player1Done, {}},
    {"RoutingReadsFlagsNotMessage", false, true,
     {ReturnUp(KbdA), Split(KbdA, 'A', false, false), Split(KbdA, 'A', true, true)}, KbdA, 0,
     Player1Done, {{'A', Player::One, false}, {'A', Player::One, true}}},
    {"WithoutPlayer2EveryOtherKeyboardIsPlayer2", false, true,
     {ReturnUp(KbdA), Down(KbdA, 'A'), Down(KbdB, 'A'), Up(KbdB, 'A'), Down(KbdC, 'Q')}, KbdA, 0,
     Player1Done,
     {{'A', Player::One, true}, {'A', Player::Two, true}, {'A', Player::Two, false}, {'Q', Player::Two, true}}},
    {"WithPlayer2TwoKeyboardsAndALateOneIgnored", true, true,
     {ReturnUp(KbdA), Down(KbdA, 'A'), ReturnUp(KbdB), Down(KbdA, 'A'), Down(KbdB, 'A'),
      Down(KbdC, 'A'), Up(KbdC, VK_RETURN_CODE)},
     KbdA, KbdB, Concat(ToPlayer2, Player2Done), {{'A', Player::One, true}, {'A', Player::Two, true}}},
    {"SameKeyboardForBothPlayersUsesPlayer1Table", true, true,
     {ReturnUp(KbdA), ReturnUp(KbdA), Down(KbdA, 'A'), Down(KbdB, 'A')}, KbdA, KbdA,
     Concat(ToPlayer2, Player2Done), {{'A', Player::One, true}}},
    {"WhilePlayer2AwaitedPlayer1KeysAreIgnored", true, true,
     {ReturnUp(KbdA), Down(KbdA, 'A'), Up(KbdA, 'A'), Down(KbdB, 'B')}, KbdA, 0, ToPlayer2, {}},
    {"ReturnIsAnOrdinaryKeyOnceRouting", false, true,
     {ReturnUp(KbdA), ReturnDown(KbdA), ReturnUp(KbdA), ReturnUp(KbdB)}, KbdA, 0, Player1Done,
     {{VK_RETURN_CODE, Player::One, true}, {VK_RETURN_CODE, Player::One, false}, {VK_RETURN_CODE, Player::Two, false}}},
    {"AutoRepeatIsRoutedEveryTime", false, true,
     {ReturnUp(KbdA), Down(KbdA, 'W'), Down(KbdA, 'W'), Down(KbdA, 'W'), Up(KbdA, 'W')}, KbdA, 0,
     Player1Done, {{'W', Player::One, true}, {'W', Player::One, true}, {'W', Player::One, true}, {'W', Player::One, false}}},
    {"ReleaseWhosePressWasIgnoredIsRouted", false, true,
     {Down(KbdA, 'S'), ReturnUp(KbdA), Up(KbdA, 'S')}, KbdA, 0, Player1Done, {{'S', Player::One, false}}},
    {"HeldSideOfShiftAndControlIsPassedOn", false, true,
     {ReturnUp(KbdA), Down(KbdA, 17, KeySide::Right), Down(KbdB, 16, KeySide::Right), Down(KbdB, 16),
      Down(KbdA, 17)},
     KbdA, 0, Player1Done,
     {{17, Player::One, true, KeySide::Right}, {16, Player::Two, true, KeySide::Right}, {16, Player::Two, true, KeySide::Left},
      {17, Player::One, true, KeySide::Left}}},
    {"AllSixteenBitsOfTheKeyArePassedOn", false, true,
     {ReturnUp(KbdA), Down(KbdA, 0x1241)}, KbdA, 0, Player1Done, {{0x1241, Player::One, true}}},
    // A RETURN release that names no keyboard would store "not assigned" and
    // move the prompt on; it must assign nothing and leave the prompt alone.
    {"Device0CannotBecomePlayer1", false, true,
     {ReturnUp(0), Down(0, 'A'), ReturnUp(KbdA)}, KbdA, 0, Player1Done, {}},
    {"Device0CannotBecomePlayer2", true, true,
     {ReturnUp(KbdA), ReturnUp(0), Down(0, 'A'), ReturnUp(KbdB)}, KbdA, KbdB,
     Concat(ToPlayer2, Player2Done), {}},
    {"Device0GoesToPlayer2WithoutAskPlayer2", false, true,
     {ReturnUp(KbdA), Down(0, 'A'), ReturnUp(0)}, KbdA, 0, Player1Done,
     {{'A', Player::Two, true}, {VK_RETURN_CODE, Player::Two, false}}},
    {"Device0IgnoredWithAskPlayer2", true, true,
     {ReturnUp(KbdA), ReturnUp(KbdB), Down(0, 'A')}, KbdA, KbdB, Concat(ToPlayer2, Player2Done), {}},
    {"NoReassignmentOnceRouting", true, true,
     {ReturnUp(KbdA), ReturnUp(KbdB), ReturnUp(KbdC), ReturnUp(KbdA)}, KbdA, KbdB,
     Concat(ToPlayer2, Player2Done), {{VK_RETURN_CODE, Player::One, false}}},
    // Only the whole 16-bit code 0x0D is RETURN.
    {"ReturnCodeWithHighBitsDoesNotAssign", false, true,
     {Up(KbdA, 0x010D), Up(KbdA, 0xFF0D), Up(KbdA, 0x0D00)}, 0, 0, {}, {}},
    // The timer arms the input between two events: a RETURN held across it
    // assigns on its release, one pressed and released before it does not.
    {"ReturnHeldAcrossArmingAssignsOnRelease", false, true,
     {ReturnDown(KbdA), ReturnUp(KbdA)}, KbdA, 0, Player1Done, {}, 1},
    {"ReturnTypedBeforeArmingAssignsNothing", false, true,
     {ReturnDown(KbdA), ReturnUp(KbdA), Down(KbdA, 'A'), ReturnDown(KbdB)}, 0, 0, {}, {}, 2},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Scenario& c, std::ostream* os) { *os << c.Name; }

// Every key the scenarios type is mapped in every player's table, each
// player's to a target of its own, so that what is sent names the key and
// the table it came through.
RoutingSettings EveryKeyMapped(bool askPlayer2) {
  RoutingSettings settings;
  settings.AskPlayer2 = askPlayer2;
  const uint16_t keys[] = {'A', 'B', 'Q', 'W', 'S', VK_RETURN_CODE, 16, 17, 0x1241};
  for (std::size_t index = 0; index < MaxPlayers; ++index) {
    std::size_t slot = 0;
    for (const uint16_t key : keys)
      WriteKeyMapSlot(settings.Tables[index], slot++, key, RecordingSink::TargetFor(key, PlayerAt(index)));
  }
  return settings;
}

class RouterTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(RouterTest, AssignsRoutesAndMovesThePrompt) {
  const Scenario& s = GetParam();
  RecordingLabels labels;
  RecordingSink sink;
  Router router(labels, sink);
  router.Use(EveryKeyMapped(s.AskPlayer2));
  const bool armedLater = s.ArmAfter != Scenario::NotArmedLater;
  // Only what the keys do is compared here; the prompt of the start has its
  // own test.
  const auto arm = [&] {
    router.Arm();
    labels.Calls.clear();
  };
  if (s.Armed && !armedLater) arm();
  for (std::size_t i = 0; i < s.Events.size(); ++i) {
    if (armedLater && i == s.ArmAfter) arm();
    router.Route(s.Events[i]);
  }

  const RoutingState& state = router.State();
  EXPECT_EQ(SeatKeyboard(state, Player::One), s.Player1);
  EXPECT_EQ(SeatKeyboard(state, Player::Two), s.Player2);
  EXPECT_EQ(state.AskPlayer2, s.AskPlayer2);
  EXPECT_EQ(state.InputArmed, s.Armed);
  EXPECT_EQ(labels.Calls, s.Labels);
  EXPECT_EQ(sink.Calls, s.Sends);
}

INSTANTIATE_TEST_SUITE_P(Sequences, RouterTest, ::testing::ValuesIn(Scenarios),
                         [](const auto& info) { return info.param.Name; });

// A key that the player's table does not map, or maps to 0, reaches no sink.
TEST(Router, SendsOnlyWhatTheTableMaps) {
  RecordingLabels labels;
  RecordingSink sink;
  Router router(labels, sink);
  RoutingSettings settings;
  WriteKeyMapSlot(settings.Table(Player::One), 0, 'A', 0);
  WriteKeyMapSlot(settings.Table(Player::One), 1, 'A', RecordingSink::TargetFor('A', Player::One));
  WriteKeyMapSlot(settings.Table(Player::One), 2, 'B', RecordingSink::TargetFor('B', Player::One));
  router.Use(settings);
  router.Arm();
  for (const KeyEvent& event : {ReturnUp(KbdA), Down(KbdA, 'A'), Up(KbdA, 'A'), Down(KbdA, 'Z'), Down(KbdA, 'B')})
    router.Route(event);
  ASSERT_EQ(sink.Targets, (std::vector<uint16_t>{RecordingSink::TargetFor('B', Player::One)}));
  EXPECT_EQ(sink.Calls, (std::vector<SendCall>{{'B', Player::One, true}}));
}

// The start shows "init"; arming replaces it by the prompt for player 1, and
// does so again, whatever the phase, should the window be shown anew.
TEST(Router, StartAndArmingMoveThePrompt) {
  RecordingLabels labels;
  RecordingSink sink;
  Router router(labels, sink);
  router.Use(EveryKeyMapped(false));
  router.ShowStart();
  EXPECT_FALSE(router.State().InputArmed);
  router.Arm();
  router.Route(ReturnUp(KbdA));
  router.Arm();
  EXPECT_TRUE(router.State().InputArmed);
  EXPECT_EQ(SeatKeyboard(router.State(), Player::One), KbdA);
  EXPECT_EQ(labels.Calls,
            (std::vector<LabelCall>{Show(PromptLabel::text0), Hide(PromptLabel::text0), Show(PromptLabel::text1a),
                                    Show(PromptLabel::text1b), Hide(PromptLabel::text1a), Hide(PromptLabel::text1b),
                                    Show(PromptLabel::text3), Hide(PromptLabel::text0), Show(PromptLabel::text1a),
                                    Show(PromptLabel::text1b)}));
}


// A keyboard that goes away and comes back, or another that takes its place.
struct ReturnStep {
  enum Kind { Key, Gone, Back } What;
  KeyEvent Event;  // for Key; Event.Keyboard for Gone and Back
};
ReturnStep K(const KeyEvent& event) { return {ReturnStep::Key, event}; }
ReturnStep Gone(uint32_t keyboard) { return {ReturnStep::Gone, {keyboard, 0, false, false, KeySide::Left, 0}}; }
ReturnStep Back(uint32_t keyboard) { return {ReturnStep::Back, {keyboard, 0, false, false, KeySide::Left, 0}}; }

struct ReturnScenario {
  std::string Name;
  bool AskPlayer2;
  std::vector<ReturnStep> Steps;  // after the claims: KbdA for player 1 (and KbdB for player 2)
  uint32_t Player1, Player2;
  bool Player1Lost, Player2Lost;
  std::vector<LabelCall> Labels;  // after the claims
  std::vector<SendCall> Sends;
  std::vector<uint32_t> Released;
  uint32_t Player2Claims = KbdB;  // the keyboard player 2 claimed at the start
};

void PrintTo(const ReturnScenario& c, std::ostream* os) { *os << c.Name; }

const std::vector<LabelCall> AskPlayer1Again = {Hide(PromptLabel::text2a), Hide(PromptLabel::text2b),
                                                Hide(PromptLabel::text3), Show(PromptLabel::text1a),
                                                Show(PromptLabel::text1b)};
const std::vector<LabelCall> AskPlayer2Again = {Hide(PromptLabel::text1a), Hide(PromptLabel::text1b),
                                                Hide(PromptLabel::text3), Show(PromptLabel::text2a),
                                                Show(PromptLabel::text2b)};
const std::vector<LabelCall> PlayingAgain = {Hide(PromptLabel::text1a), Hide(PromptLabel::text1b),
                                             Hide(PromptLabel::text2a), Hide(PromptLabel::text2b),
                                             Show(PromptLabel::text3)};

const std::vector<ReturnScenario> ReturnScenarios = {
    {"Player1sKeyboardComesBack", true,
     {Gone(KbdA), K(Down(KbdB, 'A')), Back(KbdA), K(Down(KbdA, 'A'))}, KbdA, KbdB, false, false,
     Concat(AskPlayer1Again, PlayingAgain), {{'A', Player::Two, true}, {'A', Player::One, true}}, {KbdA}},
    {"AnotherKeyboardClaimsPlayer1ByReturn", true,
     {Gone(KbdA), K(ReturnDown(KbdC)), K(ReturnUp(KbdC)), K(Down(KbdC, 'A'))}, KbdC, KbdB, false, false,
     Concat(AskPlayer1Again, PlayingAgain), {{'A', Player::One, true}}, {KbdA, KbdC}},
    // The other player's keyboard is theirs: its RETURN is routed, not a claim.
    {"TheOtherPlayersReturnClaimsNothing", true,
     {Gone(KbdA), K(ReturnUp(KbdB))}, KbdA, KbdB, true, false, AskPlayer1Again,
     {{VK_RETURN_CODE, Player::Two, false}}, {KbdA}},
    {"Player2sKeyboardComesBack", true,
     {Gone(KbdB), K(Down(KbdA, 'A')), Back(KbdB)}, KbdA, KbdB, false, false,
     Concat(AskPlayer2Again, PlayingAgain), {{'A', Player::One, true}}, {KbdB}},
    // Without player 2's own keyboard, every other keyboard plays as player 2
    // meanwhile; the one that claims player 1 lets go what it held that way.
    {"WithoutAskPlayer2OthersPlayOnAsPlayer2", false,
     {Gone(KbdA), K(Down(KbdC, 'A')), K(ReturnDown(KbdC)), K(ReturnUp(KbdC)), K(Down(KbdC, 'A'))}, KbdC, 0,
     false, false, Concat(AskPlayer1Again, PlayingAgain),
     {{'A', Player::Two, true}, {VK_RETURN_CODE, Player::Two, true}, {'A', Player::One, true}}, {KbdA, KbdC}},
    // A keyboard that was never a player's stays no one's, gone or back.
    {"ANonPlayersKeyboardChangesNothing", true,
     {Gone(KbdC), Back(KbdC), K(Down(KbdC, 'A'))}, KbdA, KbdB, false, false, {}, {}, {KbdC}},
    {"OneKeyboardForBothPlayersAsksBoth", true,
     {Gone(KbdA)}, KbdA, KbdA, true, true, AskPlayer1Again, {}, {KbdA}, KbdA},
    {"BothGoneAreAskedInTurn", true,
     {Gone(KbdA), Gone(KbdB), K(ReturnUp(KbdC)), K(ReturnUp(KbdB))}, KbdC, KbdB, false, false,
     Concat(Concat(AskPlayer1Again, AskPlayer1Again), Concat(AskPlayer2Again, PlayingAgain)), {}, {KbdA, KbdB, KbdC, KbdB}},
};

class KeyboardsThatComeBack : public ::testing::TestWithParam<ReturnScenario> {};

TEST_P(KeyboardsThatComeBack, GiveTheirPlayerBackOrLetAnotherClaimIt) {
  const ReturnScenario& s = GetParam();
  RecordingLabels labels;
  RecordingSink sink;
  Router router(labels, sink);
  router.Use(EveryKeyMapped(s.AskPlayer2));
  router.Arm();
  router.Route(ReturnUp(KbdA));
  if (s.AskPlayer2) router.Route(ReturnUp(s.Player2Claims));
  labels.Calls.clear();
  for (const ReturnStep& step : s.Steps) {
    switch (step.What) {
      case ReturnStep::Key: router.Route(step.Event); break;
      case ReturnStep::Gone: router.KeyboardGone(step.Event.Keyboard); break;
      case ReturnStep::Back: router.KeyboardBack(step.Event.Keyboard); break;
    }
  }
  const RoutingState& state = router.State();
  EXPECT_EQ(SeatKeyboard(state, Player::One), s.Player1);
  EXPECT_EQ(SeatKeyboard(state, Player::Two), s.Player2);
  EXPECT_EQ(state.Seats[0].Lost, s.Player1Lost);
  EXPECT_EQ(state.Seats[1].Lost, s.Player2Lost);
  EXPECT_EQ(labels.Calls, s.Labels);
  EXPECT_EQ(sink.Calls, s.Sends);
  EXPECT_EQ(sink.Released, s.Released);
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeyboardsThatComeBack, ::testing::ValuesIn(ReturnScenarios),
                         [](const auto& info) { return info.param.Name; });

TEST(Router, TellsWhichPlayersAKeyboardConcerned) {
  RecordingLabels labels;
  RecordingSink sink;
  Router router(labels, sink);
  router.Use(EveryKeyMapped(true));
  router.Arm();
  router.Route(ReturnUp(KbdA));
  router.Route(ReturnUp(KbdA));
  const PlayerSet playingBefore = router.PlayingOn(KbdA);
  EXPECT_TRUE(playingBefore.Has(Player::One) && playingBefore.Has(Player::Two));
  router.KeyboardGone(KbdA);
  EXPECT_FALSE(router.PlayingOn(KbdA).Any());
  router.KeyboardGone(KbdA);
  EXPECT_FALSE(router.AwaitingBack(KbdB).Any());
  const PlayerSet back = router.AwaitingBack(KbdA);
  EXPECT_TRUE(back.Has(Player::One) && back.Has(Player::Two));
  router.KeyboardBack(KbdA);
  EXPECT_FALSE(router.AwaitingBack(KbdA).Any());
  const PlayerSet playing = router.PlayingOn(KbdA);
  EXPECT_TRUE(playing.Has(Player::One) && playing.Has(Player::Two));
  router.KeyboardGone(KbdC);
  EXPECT_FALSE(router.AwaitingBack(KbdC).Any());
}

}  // namespace
