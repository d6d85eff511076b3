#include "route_raw_key_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "routing_recorders.h"

namespace {

constexpr uint32_t WM_KEYDOWN_ = 0x0100;
constexpr uint32_t WM_KEYUP_ = 0x0101;
constexpr uint32_t WM_SYSKEYDOWN_ = 0x0104;
constexpr uint32_t WM_SYSKEYUP_ = 0x0105;
constexpr uint16_t E0 = 0x0002;  // RI_KEY_E0: keypad Enter and other extended keys

constexpr uint32_t KbdA = 0x1001;
constexpr uint32_t KbdB = 0x2002;
constexpr uint32_t KbdC = 0x3003;  // attached after the assignments

RawKeyEvent Down(uint32_t device, uint16_t vk, uint16_t extraFlags = 0) {
  return {device, vk, extraFlags, WM_KEYDOWN_, 0};
}
RawKeyEvent Up(uint32_t device, uint16_t vk, uint16_t extraFlags = 0) {
  return {device, vk, static_cast<uint16_t>(RawKeyBreakFlag | extraFlags), WM_KEYUP_, 0};
}
RawKeyEvent ReturnDown(uint32_t device) { return Down(device, VK_RETURN_CODE); }
RawKeyEvent ReturnUp(uint32_t device) { return Up(device, VK_RETURN_CODE); }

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
  std::vector<RawKeyEvent> Events;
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
    {"SysKeyUpAssigns", false, true,
     {{KbdA, VK_RETURN_CODE, RawKeyBreakFlag, WM_SYSKEYUP_, 0}}, KbdA, 0, Player1Done, {}},
    {"SysKeyDownDoesNotAssign", false, true,
     {{KbdA, VK_RETURN_CODE, 0, WM_SYSKEYDOWN_, 0}}, 0, 0, {}, {}},
    {"KeypadEnterAssigns", true, true,
     {Up(KbdA, VK_RETURN_CODE, E0), Up(KbdB, VK_RETURN_CODE, E0)}, KbdA, KbdB,
     Concat(ToPlayer2, Player2Done), {}},
    // The assignment reads the message, the routing the break flag: a release
    // message without the break flag still assigns.
    {"AssignmentReadsMessageNotFlags", false, true,
     {{KbdA, VK_RETURN_CODE, 0, WM_KEYUP_, 0}}, KbdA, 0, Player1Done, {}},
    {"RoutingReadsFlagsNotMessage", false, true,
     {ReturnUp(KbdA), {KbdA, 'A', RawKeyBreakFlag, WM_KEYDOWN_, 0}, {KbdA, 'A', 0, WM_KEYUP_, 0}}, KbdA, 0,
     Player1Done, {{'A', true, false}, {'A', true, true}}},
    {"WithoutPlayer2EveryOtherKeyboardIsPlayer2", false, true,
     {ReturnUp(KbdA), Down(KbdA, 'A'), Down(KbdB, 'A'), Up(KbdB, 'A'), Down(KbdC, 'Q')}, KbdA, 0,
     Player1Done,
     {{'A', true, true}, {'A', false, true}, {'A', false, false}, {'Q', false, true}}},
    {"WithPlayer2TwoKeyboardsAndALateOneIgnored", true, true,
     {ReturnUp(KbdA), Down(KbdA, 'A'), ReturnUp(KbdB), Down(KbdA, 'A'), Down(KbdB, 'A'),
      Down(KbdC, 'A'), Up(KbdC, VK_RETURN_CODE)},
     KbdA, KbdB, Concat(ToPlayer2, Player2Done), {{'A', true, true}, {'A', false, true}}},
    {"SameKeyboardForBothPlayersUsesPlayer1Table", true, true,
     {ReturnUp(KbdA), ReturnUp(KbdA), Down(KbdA, 'A'), Down(KbdB, 'A')}, KbdA, KbdA,
     Concat(ToPlayer2, Player2Done), {{'A', true, true}}},
    {"WhilePlayer2AwaitedPlayer1KeysAreIgnored", true, true,
     {ReturnUp(KbdA), Down(KbdA, 'A'), Up(KbdA, 'A'), Down(KbdB, 'B')}, KbdA, 0, ToPlayer2, {}},
    {"ReturnIsAnOrdinaryKeyOnceRouting", false, true,
     {ReturnUp(KbdA), ReturnDown(KbdA), ReturnUp(KbdA), ReturnUp(KbdB)}, KbdA, 0, Player1Done,
     {{VK_RETURN_CODE, true, true}, {VK_RETURN_CODE, true, false}, {VK_RETURN_CODE, false, false}}},
    {"AutoRepeatIsRoutedEveryTime", false, true,
     {ReturnUp(KbdA), Down(KbdA, 'W'), Down(KbdA, 'W'), Down(KbdA, 'W'), Up(KbdA, 'W')}, KbdA, 0,
     Player1Done, {{'W', true, true}, {'W', true, true}, {'W', true, true}, {'W', true, false}}},
    {"ReleaseWhosePressWasIgnoredIsRouted", false, true,
     {Down(KbdA, 'S'), ReturnUp(KbdA), Up(KbdA, 'S')}, KbdA, 0, Player1Done, {{'S', true, false}}},
    {"HeldSideOfShiftAndControlIsPassedOn", false, true,
     {ReturnUp(KbdA), {KbdA, 17, E0, WM_KEYDOWN_, 0x1D}, {KbdB, 16, 0, WM_KEYDOWN_, 0x36},
      {KbdB, 16, 0, WM_KEYDOWN_, 0x2A}, Down(KbdA, 17)},
     KbdA, 0, Player1Done,
     {{17, true, true, KeySide::Right}, {16, false, true, KeySide::Right}, {16, false, true, KeySide::Left},
      {17, true, true, KeySide::Left}}},
    {"AllSixteenBitsOfTheKeyArePassedOn", false, true,
     {ReturnUp(KbdA), Down(KbdA, 0x1241)}, KbdA, 0, Player1Done, {{0x1241, true, true}}},
    // A RETURN release that names no keyboard would store "not assigned" and
    // move the prompt on; it must assign nothing and leave the prompt alone.
    {"Device0CannotBecomePlayer1", false, true,
     {ReturnUp(0), Down(0, 'A'), ReturnUp(KbdA)}, KbdA, 0, Player1Done, {}},
    {"Device0CannotBecomePlayer2", true, true,
     {ReturnUp(KbdA), ReturnUp(0), Down(0, 'A'), ReturnUp(KbdB)}, KbdA, KbdB,
     Concat(ToPlayer2, Player2Done), {}},
    {"Device0GoesToPlayer2WithoutAskPlayer2", false, true,
     {ReturnUp(KbdA), Down(0, 'A'), ReturnUp(0)}, KbdA, 0, Player1Done,
     {{'A', false, true}, {VK_RETURN_CODE, false, false}}},
    {"Device0IgnoredWithAskPlayer2", true, true,
     {ReturnUp(KbdA), ReturnUp(KbdB), Down(0, 'A')}, KbdA, KbdB, Concat(ToPlayer2, Player2Done), {}},
    {"NoReassignmentOnceRouting", true, true,
     {ReturnUp(KbdA), ReturnUp(KbdB), ReturnUp(KbdC), ReturnUp(KbdA)}, KbdA, KbdB,
     Concat(ToPlayer2, Player2Done), {{VK_RETURN_CODE, true, false}}},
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

class RouteRawKeyEventTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(RouteRawKeyEventTest, AssignsRoutesAndMovesThePrompt) {
  const Scenario& s = GetParam();
  RoutingState state;
  state.AskPlayer2 = s.AskPlayer2;
  const bool armedLater = s.ArmAfter != Scenario::NotArmedLater;
  state.InputArmed = s.Armed && !armedLater;
  RecordingLabels labels;
  RecordingSender sender;
  for (std::size_t i = 0; i < s.Events.size(); ++i) {
    if (armedLater && i == s.ArmAfter) state.InputArmed = true;
    RouteRawKeyEvent(state, s.Events[i], labels, sender);
  }

  EXPECT_EQ(state.Player1Keyboard, s.Player1);
  EXPECT_EQ(state.Player2Keyboard, s.Player2);
  EXPECT_EQ(state.AskPlayer2, s.AskPlayer2);
  EXPECT_EQ(state.InputArmed, s.Armed);
  EXPECT_EQ(labels.Calls, s.Labels);
  EXPECT_EQ(sender.Calls, s.Sends);
}

INSTANTIATE_TEST_SUITE_P(Sequences, RouteRawKeyEventTest, ::testing::ValuesIn(Scenarios),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
