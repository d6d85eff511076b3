#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <string>
#include <utility>
#include <vector>

#include "key_table.h"
#include "key_maps.h"
#include "linux_recorders.h"
#include "router.h"
#include "target_holders.h"
#include "terminal_prompt.h"
#include "uinput_key_sink.h"

namespace {

struct Step {
  enum Kind { Key, Gone, End } What;
  uint32_t Device;
  uint16_t Code;
  int32_t Value;
};

Step Key(uint32_t device, uint16_t code, int32_t value) { return {Step::Key, device, code, value}; }
Step Gone(uint32_t device) { return {Step::Gone, device, 0, 0}; }
Step End() { return {Step::End, 0, 0, 0}; }

constexpr uint32_t Kbd1 = 1, Kbd2 = 2, Kbd3 = 3;

using Mapping = std::pair<uint16_t, uint16_t>;  // virtual key pressed -> virtual key sent

// The Linux program's key path without its devices: evdev key events in,
// through the router, to the program's keyboard.
struct KeyPath {
  explicit KeyPath(bool askPlayer2, const std::vector<Mapping>& player1 = {},
                   const std::vector<Mapping>& player2 = {})
      : prompt(lines), sink(writer), router(prompt, sink) {
    RoutingSettings settings;
    settings.AskPlayer2 = askPlayer2;
    for (std::size_t i = 0; i < player1.size(); ++i)
      WriteKeyMapSlot(settings.Table(Player::One), i, player1[i].first, player1[i].second);
    for (std::size_t i = 0; i < player2.size(); ++i)
      WriteKeyMapSlot(settings.Table(Player::Two), i, player2[i].first, player2[i].second);
    router.Use(settings);
    router.ShowStart();
  }

  void Take(const Step& step) {
    KeyEvent event;
    switch (step.What) {
      case Step::Key:
        if (ToKeyEvent(step.Device, step.Code, step.Value, event)) router.Route(event);
        break;
      case Step::Gone: sink.ReleaseKeysOf(step.Device); break;
      case Step::End: sink.ReleaseAllKeys(); break;
    }
  }

  RecordingLines lines;
  TerminalPrompt prompt;
  RecordingKeyWriter writer;
  UinputKeySink sink;
  Router router;
};

struct OutputScenario {
  std::string Name;
  bool AskPlayer2;
  std::vector<Mapping> Player1, Player2;
  std::vector<Step> Steps;  // after the start-up wait, keyboard 1 claimed first (and 2 with askplayer2)
  std::vector<KeyWrite> Expected;
  std::vector<Step> BeforeClaims = {};  // after the start-up wait, before any keyboard is claimed
};

void PrintTo(const OutputScenario& s, std::ostream* os) { *os << s.Name; }

std::vector<Step> Claims(bool askPlayer2) {
  std::vector<Step> steps = {Key(Kbd1, KEY_ENTER, 1), Key(Kbd1, KEY_ENTER, 0)};
  if (askPlayer2) steps.insert(steps.end(), {Key(Kbd2, KEY_ENTER, 1), Key(Kbd2, KEY_ENTER, 0)});
  return steps;
}

const std::vector<OutputScenario> OutputScenarios = {
    {"PressRepeatRelease", false, {{'A', 'B'}}, {},
     {Key(Kbd1, KEY_A, 1), Key(Kbd1, KEY_A, 2), Key(Kbd1, KEY_A, 2), Key(Kbd1, KEY_A, 0)},
     {{KEY_B, 1}, {KEY_B, 2}, {KEY_B, 2}, {KEY_B, 0}}},
    // The kernel would drop a second press and take the first release as the
    // end: the target must stay down until the last holder lets go.
    {"TwoKeysShareATarget", false, {{'A', 'X'}, {'S', 'X'}}, {},
     {Key(Kbd1, KEY_A, 1), Key(Kbd1, KEY_S, 1), Key(Kbd1, KEY_A, 0), Key(Kbd1, KEY_S, 2), Key(Kbd1, KEY_S, 0)},
     {{KEY_X, 1}, {KEY_X, 2}, {KEY_X, 2}, {KEY_X, 0}}},
    {"BothPlayersShareATarget", false, {{'A', 'X'}}, {{'A', 'X'}},
     {Key(Kbd1, KEY_A, 1), Key(Kbd2, KEY_A, 1), Key(Kbd2, KEY_A, 0), Key(Kbd1, KEY_A, 2), Key(Kbd1, KEY_A, 0)},
     {{KEY_X, 1}, {KEY_X, 2}, {KEY_X, 2}, {KEY_X, 0}}},
    // The same key on two keyboards is two holders: a holder is the pair of
    // keyboard and key.
    {"SameKeyOnTwoKeyboardsIsTwoHolders", false, {}, {{'A', 'X'}},
     {Key(Kbd2, KEY_A, 1), Key(Kbd3, KEY_A, 1), Key(Kbd2, KEY_A, 0), Key(Kbd3, KEY_A, 2), Key(Kbd3, KEY_A, 0)},
     {{KEY_X, 1}, {KEY_X, 2}, {KEY_X, 2}, {KEY_X, 0}}},
    {"RepeatOfOneKeyIsNoSecondHolder", false, {{'A', 'X'}}, {},
     {Key(Kbd1, KEY_A, 1), Key(Kbd1, KEY_A, 2), Key(Kbd1, KEY_A, 0), Key(Kbd1, KEY_A, 1)},
     {{KEY_X, 1}, {KEY_X, 2}, {KEY_X, 0}, {KEY_X, 1}}},
    // Pressed before its keyboard was claimed: the press was not routed, so
    // its release has nothing to let go.
    {"ReleaseOfAKeyPressedBeforeRoutingSendsNothing", true, {{'A', 'X'}}, {{'A', 'X'}},
     {Key(Kbd1, KEY_A, 1), Key(Kbd2, KEY_A, 0), Key(Kbd1, KEY_A, 0)},
     {{KEY_X, 1}, {KEY_X, 0}}, {Key(Kbd2, KEY_A, 1)}},
    // Only the target of a mapped Shift or Control is sent: the release of
    // the held key cannot reach another device's key.
    {"MappedShiftSendsOnlyItsTarget", false, {{16, 'A'}}, {},
     {Key(Kbd1, KEY_LEFTSHIFT, 1), Key(Kbd1, KEY_LEFTSHIFT, 2), Key(Kbd1, KEY_LEFTSHIFT, 0),
      Key(Kbd1, KEY_RIGHTSHIFT, 1), Key(Kbd1, KEY_RIGHTSHIFT, 0)},
     {{KEY_A, 1}, {KEY_A, 2}, {KEY_A, 0}, {KEY_A, 1}, {KEY_A, 0}}},
    {"MappedRightControlSendsOnlyItsTarget", false, {{17, 'B'}}, {},
     {Key(Kbd1, KEY_RIGHTCTRL, 1), Key(Kbd1, KEY_RIGHTCTRL, 0)}, {{KEY_B, 1}, {KEY_B, 0}}},
    // Taken as a release of its own target, the release before the target
    // would let the key go at every repeat.
    {"ControlMappedOntoItselfRepeats", false, {{17, 17}}, {},
     {Key(Kbd1, KEY_LEFTCTRL, 1), Key(Kbd1, KEY_LEFTCTRL, 2), Key(Kbd1, KEY_LEFTCTRL, 0)},
     {{KEY_LEFTCTRL, 1}, {KEY_LEFTCTRL, 2}, {KEY_LEFTCTRL, 0}}},
    {"MappedControlLeavesAnotherPlayersControlDown", false, {{17, 'B'}}, {{'X', 17}},
     {Key(Kbd2, KEY_X, 1), Key(Kbd1, KEY_LEFTCTRL, 1), Key(Kbd1, KEY_LEFTCTRL, 0), Key(Kbd2, KEY_X, 0)},
     {{KEY_LEFTCTRL, 1}, {KEY_B, 1}, {KEY_B, 0}, {KEY_LEFTCTRL, 0}}},
    {"KeyboardGoneReleasesWhatOnlyItHeld", false, {{'A', 'X'}, {'S', 'Y'}}, {{'A', 'X'}},
     {Key(Kbd1, KEY_A, 1), Key(Kbd1, KEY_S, 1), Key(Kbd2, KEY_A, 1), Gone(Kbd1), Key(Kbd2, KEY_A, 0)},
     {{KEY_X, 1}, {KEY_Y, 1}, {KEY_X, 2}, {KEY_Y, 0}, {KEY_X, 0}}},
    {"EndReleasesEveryHeldTargetOnce", false, {{'A', 'X'}, {'S', 'X'}, {'D', 'Y'}}, {},
     {Key(Kbd1, KEY_A, 1), Key(Kbd1, KEY_S, 1), Key(Kbd1, KEY_D, 1), End()},
     {{KEY_X, 1}, {KEY_X, 2}, {KEY_Y, 1}, {KEY_Y, 0}, {KEY_X, 0}}},
    {"EndWithNothingHeldSendsNothing", false, {{'A', 'X'}}, {},
     {Key(Kbd1, KEY_A, 1), Key(Kbd1, KEY_A, 0), End()}, {{KEY_X, 1}, {KEY_X, 0}}},
    {"TargetWithoutAKeySendsNothing", false, {{'A', 0x5B}}, {},
     {Key(Kbd1, KEY_A, 1), Key(Kbd1, KEY_A, 0)}, {}},
    // The injection carries the low byte of a target code.
    {"TargetAbove255SendsItsLowByte", false, {{'A', 0x141}}, {},
     {Key(Kbd1, KEY_A, 1), Key(Kbd1, KEY_A, 0)}, {{KEY_A, 1}, {KEY_A, 0}}},
    {"KeyMappedOntoItselfIsSentToo", false, {{'A', 'A'}}, {},
     {Key(Kbd1, KEY_A, 1), Key(Kbd1, KEY_A, 0)}, {{KEY_A, 1}, {KEY_A, 0}}},
    {"KeysWithoutACodeAreNotRouted", false, {{'A', 'X'}}, {},
     {Key(Kbd1, KEY_LEFTMETA, 1), Key(Kbd1, KEY_LEFTMETA, 0), Key(Kbd1, KEY_A, 3)}, {}},
    // RETURN is a key like any other once routing has begun; the keypad's
    // Enter is RETURN too.
    {"ReturnIsRoutedAfterTheClaims", true, {{13, 'X'}}, {{13, 'Y'}},
     {Key(Kbd1, KEY_ENTER, 1), Key(Kbd1, KEY_ENTER, 0), Key(Kbd2, KEY_KPENTER, 1), Key(Kbd2, KEY_KPENTER, 0)},
     {{KEY_X, 1}, {KEY_X, 0}, {KEY_Y, 1}, {KEY_Y, 0}}},
    {"WithPlayer2AskedOtherKeyboardsAreIgnored", true, {{'A', 'X'}}, {{'A', 'Y'}},
     {Key(Kbd3, KEY_A, 1), Key(Kbd2, KEY_A, 1), Key(Kbd3, KEY_A, 0), Key(Kbd2, KEY_A, 0)},
     {{KEY_Y, 1}, {KEY_Y, 0}}},
};

class OutputRules : public ::testing::TestWithParam<OutputScenario> {};

TEST_P(OutputRules, WriteTheExpectedKeys) {
  const OutputScenario& s = GetParam();
  KeyPath path(s.AskPlayer2, s.Player1, s.Player2);
  path.router.Arm();
  std::vector<Step> steps = s.BeforeClaims;
  const std::vector<Step> claims = Claims(s.AskPlayer2);
  steps.insert(steps.end(), claims.begin(), claims.end());
  steps.insert(steps.end(), s.Steps.begin(), s.Steps.end());
  for (const Step& step : steps) path.Take(step);
  EXPECT_EQ(path.writer.Writes, s.Expected);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, OutputRules, ::testing::ValuesIn(OutputScenarios),
                         [](const auto& info) { return info.param.Name; });

// The lines a player sees, each once, as each phase begins.
struct PromptScenario {
  std::string Name;
  bool AskPlayer2;
  std::vector<Step> BeforeArming;
  std::vector<Step> AfterArming;
  std::vector<std::string> Expected;
};

void PrintTo(const PromptScenario& s, std::ostream* os) { *os << s.Name; }

const char* const Init = "init";
const char* const PressReturn = "Please press [RETURN] (the big one)";
const char* const Player1 = "on the Keyboard that belongs to Player 1";
const char* const Player2 = "on the Keyboard that belongs to Player 2";
const char* const Done = "Close this program when you are done.";

const std::vector<PromptScenario> PromptScenarios = {
    {"OnePlayerKeyboard", false, {}, {Key(Kbd1, KEY_ENTER, 1), Key(Kbd1, KEY_ENTER, 0)},
     {Init, PressReturn, Player1, Done}},
    {"TwoPlayerKeyboards", true, {},
     {Key(Kbd1, KEY_ENTER, 0), Key(Kbd2, KEY_ENTER, 0), Key(Kbd1, KEY_ENTER, 0), Key(Kbd2, KEY_ENTER, 0)},
     {Init, PressReturn, Player1, PressReturn, Player2, Done}},
    {"ReturnBeforeThePromptClaimsNothing", false, {Key(Kbd1, KEY_ENTER, 1), Key(Kbd1, KEY_ENTER, 0)}, {},
     {Init, PressReturn, Player1}},
    {"KeypadEnterClaimsBothPlayers", true, {},
     {Key(Kbd1, KEY_KPENTER, 0), Key(Kbd2, KEY_KPENTER, 0)},
     {Init, PressReturn, Player1, PressReturn, Player2, Done}},
    {"ReturnPressClaimsNothing", true, {}, {Key(Kbd1, KEY_ENTER, 1), Key(Kbd1, KEY_ENTER, 2)},
     {Init, PressReturn, Player1}},
};

class PromptLines : public ::testing::TestWithParam<PromptScenario> {};

TEST_P(PromptLines, AreWrittenOnceAsEachPhaseBegins) {
  const PromptScenario& s = GetParam();
  KeyPath path(s.AskPlayer2);
  for (const Step& step : s.BeforeArming) path.Take(step);
  path.router.Arm();
  for (const Step& step : s.AfterArming) path.Take(step);
  EXPECT_EQ(path.lines.Lines, s.Expected);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, PromptLines, ::testing::ValuesIn(PromptScenarios),
                         [](const auto& info) { return info.param.Name; });

TEST(TerminalPrompt, WritesALabelAgainOnlyAfterItWasHidden) {
  RecordingLines lines;
  TerminalPrompt prompt(lines);
  prompt.ShowLabel(PromptLabel::text3);
  prompt.ShowLabel(PromptLabel::text3);
  prompt.HideLabel(PromptLabel::text1a);
  prompt.HideLabel(PromptLabel::text3);
  prompt.ShowLabel(PromptLabel::text3);
  EXPECT_EQ(lines.Lines, (std::vector<std::string>{Done, Done}));
}

// With four players the terminal asks for each by number, in turn.
TEST(TerminalPrompt, AsksForEachPlayerByNumber) {
  RecordingLines lines;
  TerminalPrompt prompt(lines);
  RecordingKeyWriter writer;
  UinputKeySink sink(writer);
  Router router(prompt, sink);
  RoutingSettings settings;
  settings.AskPlayer2 = true;
  settings.OnePlacePerKeyboard = true;
  settings.Players = 4;
  router.Use(settings);
  router.ShowStart();
  router.Arm();
  for (uint32_t keyboard = 1; keyboard <= 4; ++keyboard) {
    KeyEvent event;
    ASSERT_TRUE(ToKeyEvent(keyboard, KEY_ENTER, 0, event));
    router.Route(event);
  }
  EXPECT_EQ(lines.Lines, (std::vector<std::string>{Init, PressReturn, Player1, PressReturn, Player2, PressReturn,
                                                   "on the Keyboard that belongs to Player 3", PressReturn,
                                                   "on the Keyboard that belongs to Player 4", Done}));
}

// Beyond its room the holder list takes no press, so that no key is ever
// down without a holder to let it go; a held key still repeats, and a
// release makes room again.
TEST(TargetHolders, FullListTakesNoNewPressButKeepsItsHolders) {
  TargetHolders holders;
  for (uint32_t device = 1; device <= TargetHolders::Capacity; ++device)
    ASSERT_NE(holders.Press(device, KEY_A, KEY_X), TargetHolders::PressResult::NoRoom) << device;
  EXPECT_EQ(holders.Press(1000, KEY_A, KEY_Y), TargetHolders::PressResult::NoRoom);
  EXPECT_FALSE(holders.IsDown(KEY_Y));
  EXPECT_FALSE(holders.Release(1000, KEY_A, KEY_Y));
  EXPECT_EQ(holders.Press(1, KEY_A, KEY_X), TargetHolders::PressResult::AlreadyDown);
  EXPECT_FALSE(holders.Release(1, KEY_A, KEY_X));
  EXPECT_EQ(holders.Press(1000, KEY_A, KEY_Y), TargetHolders::PressResult::Pressed);
}

}  // namespace
