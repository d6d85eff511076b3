#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "key_maps.h"
#include "key_route.h"
#include "linux_recorders.h"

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

// A key event as a keyboard's read gives it, at `microseconds` of the
// events' clock.
input_event KeyInput(uint16_t code, int32_t value, int64_t microseconds = 0) {
  input_event event{};
  event.input_event_sec = static_cast<decltype(event.input_event_sec)>(microseconds / 1000000);
  event.input_event_usec = static_cast<decltype(event.input_event_usec)>(microseconds % 1000000);
  event.type = EV_KEY;
  event.code = code;
  event.value = value;
  return event;
}

// The Linux program's key path without its devices: the route, with
// recorders for the program's keyboard, its lines and each keyboard's
// device, and evdev key events handed to it as the readers hand them.
struct KeyPath {
  explicit KeyPath(bool askPlayer2, const std::vector<Mapping>& player1 = {},
                   const std::vector<Mapping>& player2 = {}, bool grab = false, uint8_t players = 2)
      : route(KeyRoute::Parts{writer, pads, lines, nullptr, grab}, Settings(askPlayer2, player1, player2, players),
              PadTables{}) {
    route.ShowStart();
  }

  static RoutingSettings Settings(bool askPlayer2, const std::vector<Mapping>& player1,
                                  const std::vector<Mapping>& player2, uint8_t players) {
    RoutingSettings settings;
    settings.AskPlayer2 = askPlayer2;
    settings.Players = players;
    settings.OnePlacePerKeyboard = players > 2;
    for (std::size_t i = 0; i < player1.size(); ++i)
      WriteKeyMapSlot(settings.Table(Player::One), i, player1[i].first, player1[i].second);
    for (std::size_t i = 0; i < player2.size(); ++i)
      WriteKeyMapSlot(settings.Table(Player::Two), i, player2[i].first, player2[i].second);
    return settings;
  }

  // Keyboard `id`, opened as it is first used.
  RoutedKeyboard& Keyboard(uint32_t id) {
    RoutedKeyboard*& keyboard = keyboards[id];
    if (keyboard == nullptr) keyboard = &route.Admit(id, devices[id], "", false);
    return *keyboard;
  }

  // One read of keyboard `id` that gave `events`.
  bool Read(uint32_t id, const std::vector<input_event>& events) {
    EventBatch batch;
    for (const input_event& event : events) batch.Events[batch.Count++] = event;
    return route.Hand(Keyboard(id), batch);
  }

  void Take(const Step& step) {
    switch (step.What) {
      case Step::Key: Read(step.Device, {KeyInput(step.Code, step.Value)}); break;
      case Step::Gone: route.Gone(Keyboard(step.Device)); keyboards.erase(step.Device); break;
      case Step::End: route.LetGo(); break;
    }
  }

  RecordingLines lines;
  RecordingKeyWriter writer;
  PadWriter* pads[MaxPlayers] = {};
  std::map<uint32_t, RecordingKeyboardDevice> devices;
  std::map<uint32_t, RoutedKeyboard*> keyboards;
  KeyRoute route;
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
  path.route.Arm();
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
  path.route.Arm();
  for (const Step& step : s.AfterArming) path.Take(step);
  EXPECT_EQ(path.lines.Lines, s.Expected);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, PromptLines, ::testing::ValuesIn(PromptScenarios),
                         [](const auto& info) { return info.param.Name; });


// With four players the terminal asks for each by number, in turn.
TEST(KeyRoute, AsksForEachPlayerByNumber) {
  KeyPath path(true, {}, {}, false, 4);
  path.route.Arm();
  for (uint32_t keyboard = 1; keyboard <= 4; ++keyboard) path.Take(Key(keyboard, KEY_ENTER, 0));
  EXPECT_EQ(path.lines.Lines, (std::vector<std::string>{Init, PressReturn, Player1, PressReturn, Player2, PressReturn,
                                                        "on the Keyboard that belongs to Player 3", PressReturn,
                                                        "on the Keyboard that belongs to Player 4", Done}));
}

// Later than the clock can be when a test runs: an event after the program
// went on.
constexpr int64_t Later = int64_t{1} << 50;

// A stop lets go of everything and routes nothing until the program goes
// on; then what each keyboard queued meanwhile is dropped, and a key held
// then was the system's: its repeats and release send nothing until it is
// pressed anew.
TEST(KeyRoute, AStopRoutesNothingUntilItGoesOnAndWhatWasQueuedOrHeldThenWasTheSystems) {
  KeyPath path(false, {{'W', 'X'}, {'A', 'Y'}});
  path.route.Arm();
  for (const Step& step : Claims(false)) path.Take(step);
  path.Read(Kbd1, {KeyInput(KEY_W, 1, 1000)});
  path.route.Stop();
  path.Read(Kbd1, {KeyInput(KEY_W, 2, 2000), KeyInput(KEY_W, 0, 3000), KeyInput(KEY_A, 1, 4000)});
  path.devices[Kbd1].Hold(KEY_A, true);
  path.route.GoOn();
  path.Read(Kbd1, {KeyInput(KEY_W, 1, 5000), KeyInput(KEY_W, 0, 6000)});
  path.Read(Kbd1, {KeyInput(KEY_A, 2, Later), KeyInput(KEY_A, 0, Later + 1)});
  EXPECT_EQ(path.writer.Writes, (std::vector<KeyWrite>{{KEY_X, 1}, {KEY_X, 0}}));
  path.Read(Kbd1, {KeyInput(KEY_A, 1, Later + 2), KeyInput(KEY_A, 0, Later + 3)});
  EXPECT_EQ(path.writer.Writes, (std::vector<KeyWrite>{{KEY_X, 1}, {KEY_X, 0}, {KEY_Y, 1}, {KEY_Y, 0}}));
}

// With grab=1 a player's keyboard that comes back with no key down is
// grabbed before its players are told it is back; one that comes back with
// a key down is grabbed once that key is up, and sends nothing for it.
TEST(KeyRoute, AKeyboardThatComesBackIsGrabbedBeforeItsPlayersAreToldOrOnceItsKeyIsUp) {
  KeyPath path(true, {{'W', 'X'}}, {}, true);
  path.route.Arm();
  for (const Step& step : Claims(true)) path.Take(step);
  RecordingKeyboardDevice& device = path.devices[Kbd1];
  EXPECT_EQ(device.Grabs, 1) << "grabbed once its claim was handled";
  device.Watched = &path.lines.Lines;

  path.Take(Gone(Kbd1));
  path.keyboards[Kbd1] = &path.route.Admit(Kbd1, device, "", true);
  EXPECT_EQ(device.Grabs, 2);
  ASSERT_LT(device.LinesAtGrab, path.lines.Lines.size());
  EXPECT_EQ(path.lines.Lines[device.LinesAtGrab], "Player 1's keyboard is back.") << "grabbed after the line";

  path.Take(Gone(Kbd1));
  device.Hold(KEY_W, true);
  path.keyboards[Kbd1] = &path.route.Admit(Kbd1, device, "", true);
  path.Read(Kbd1, {KeyInput(KEY_W, 2, Later)});
  EXPECT_EQ(device.Grabs, 2) << "grabbed with W down";
  device.Hold(KEY_W, false);
  path.Read(Kbd1, {KeyInput(KEY_W, 0, Later + 1)});
  EXPECT_EQ(device.Grabs, 3);
  EXPECT_EQ(path.writer.Writes, std::vector<KeyWrite>{}) << "W was the system's";
}

// Every player's keyboard that goes away or comes back is said, by number.
TEST(KeyRoute, TellsWhoseKeyboardWentAwayAndCameBackForEachOfEightPlayers) {
  KeyPath path(true, {}, {}, false, MaxPlayers);
  path.route.Arm();
  for (uint32_t keyboard = 1; keyboard <= MaxPlayers; ++keyboard) path.Take(Key(keyboard, KEY_ENTER, 0));
  for (uint32_t keyboard = MaxPlayers; keyboard >= 1; --keyboard) {
    const std::string player = "Player " + std::to_string(keyboard);
    path.lines.Lines.clear();
    EXPECT_TRUE(path.route.Gone(path.Keyboard(keyboard)).Has(PlayerAt(keyboard - 1))) << player;
    path.keyboards.erase(keyboard);
    path.keyboards[keyboard] = &path.route.Admit(keyboard, path.devices[keyboard], "", true);
    const std::vector<std::string>& lines = path.lines.Lines;
    ASSERT_FALSE(lines.empty()) << player;
    EXPECT_EQ(lines.front(), player + "'s keyboard went away.");
    EXPECT_NE(std::find(lines.begin(), lines.end(), player + "'s keyboard is back."), lines.end()) << player;
  }
}

// A grabbed keyboard's keys that no table takes pass on as typed, but for
// those the system had in the moment of the grab.
TEST(KeyRoute, AGrabbedKeyboardsOtherKeysPassButNotThoseTheSystemHad) {
  KeyPath path(false, {{'W', 'X'}}, {}, true);
  RecordingKeyboardDevice& device = path.devices[Kbd1];
  device.GrabFrom = Later;
  device.Had = {{Later + 5, KEY_Q, 1}, {Later + 6, KEY_Q, 0}};
  path.route.Arm();
  for (const Step& step : Claims(false)) path.Take(step);
  ASSERT_EQ(device.Grabs, 1);
  path.Read(Kbd1, {KeyInput(KEY_Q, 1, Later + 5), KeyInput(KEY_Q, 0, Later + 6)});
  path.Read(Kbd1, {KeyInput(KEY_E, 1, Later + 7), KeyInput(KEY_W, 1, Later + 8)});
  path.Read(Kbd1, {KeyInput(KEY_E, 0, Later + 9), KeyInput(KEY_W, 0, Later + 10)});
  EXPECT_EQ(path.writer.Writes, (std::vector<KeyWrite>{{KEY_E, 1}, {KEY_X, 1}, {KEY_E, 0}, {KEY_X, 0}}));
  path.route.Stop();
  EXPECT_EQ(device.Ungrabs, 1) << "a stop gives it back";
}

}  // namespace
