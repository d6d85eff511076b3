/*
 * Feeds presses, releases, lost keyboards and the end of the program into a UinputPadSink and
 * checks what reaches each player's pad. The sink is given an array of writers, one place per
 * player, and a recorder in each place keeps both the separate writes and the state they add up
 * to. Most cases are rows of a table that one parameterized test plays in order against a fresh
 * sink. The tests after it cover what a row can't express: the size of a single write, many pads,
 * a missing pad, and more held keys than there is room for.
 */
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "uinput_pad_sink.h"

namespace {

using C = PadControl;

// Every write a pad was told to make, and the state they add up to.
class RecordingPadWriter final : public PadWriter {
 public:
  void WritePad(const PadChange* changes, std::size_t count) override {
    // Each call becomes one entry, however many changes it carries, so the size of Writes counts
    // calls and the size of an entry counts changes.
    Writes.emplace_back(changes, changes + count);
    // A later change to the same output replaces the earlier one, within a write as well as across
    // writes. An output let go stays in the map with value 0.
    for (std::size_t i = 0; i < count; ++i) State[{changes[i].Type, changes[i].Code}] = changes[i].Value;
  }
  // The outputs away from rest, by code.
  std::map<uint16_t, int32_t> Worked() const {
    // The type can be dropped from the key because button codes start far above the axis codes, so
    // no two outputs used here share a code.
    std::map<uint16_t, int32_t> worked;
    for (const auto& [output, value] : State)
      if (value != 0) worked[output.second] = value;
    return worked;
  }
  std::vector<std::vector<PadChange>> Writes;
  std::map<std::pair<uint16_t, uint16_t>, int32_t> State;
};

// One thing that happens to the sink. The defaults let a step name only what it needs: Gone sets
// just the keyboard, End nothing beyond its kind.
struct Step {
  enum Kind { Down, Repeat, Up, KeyboardGone, End } What;
  uint32_t Keyboard = 1;
  uint16_t Code = 0;
  C Control = C::None;
};

Step Down(uint16_t code, C control, uint32_t keyboard = 1) { return {Step::Down, keyboard, code, control}; }
Step Repeat(uint16_t code, C control, uint32_t keyboard = 1) { return {Step::Repeat, keyboard, code, control}; }
Step Up(uint16_t code, C control, uint32_t keyboard = 1) { return {Step::Up, keyboard, code, control}; }
Step Gone(uint32_t keyboard) { return {Step::KeyboardGone, keyboard}; }
Step End() { return {Step::End}; }

struct SequenceCase {
  std::string Name;
  std::vector<Step> Steps;
  std::map<uint16_t, int32_t> Worked;  // outputs away from rest at the end, for player 1's pad
  // Counted apart from the end state, since a needless write that repeats a value would leave
  // Worked unchanged.
  std::size_t Writes;                  // writes to player 1's pad
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.Name; }

// The two ends of a stick axis. Up and left go to Low, down and right to High; triggers go to 255
// and the hat to 1 or -1 instead.
constexpr int32_t Low = -32768;
constexpr int32_t High = 32767;

// An event that leaves every output as it was adds no write. In OppositesThenOneLetsGo the left
// key sets ABS_X to Low, the right key brings it back to 0, and letting go of left sets it to
// High: three writes. In TwoKeysOnOneButtonBothLetGo only the first press and the last release
// write, so four steps give two.
const std::vector<SequenceCase> SequenceCases = {
    {"ButtonDown", {Down(30, C::A)}, {{BTN_SOUTH, 1}}, 1},
    {"ButtonDownAndUp", {Down(30, C::A), Up(30, C::A)}, {}, 2},
    {"EveryButtonHasItsOwnCode",
     {Down(1, C::B), Down(2, C::X), Down(3, C::Y), Down(4, C::LeftBumper), Down(5, C::RightBumper), Down(6, C::Back),
      Down(7, C::Start), Down(8, C::Guide), Down(9, C::LeftStickClick), Down(10, C::RightStickClick)},
     {{BTN_EAST, 1}, {BTN_NORTH, 1}, {BTN_WEST, 1}, {BTN_TL, 1}, {BTN_TR, 1}, {BTN_SELECT, 1}, {BTN_START, 1},
      {BTN_MODE, 1}, {BTN_THUMBL, 1}, {BTN_THUMBR, 1}},
     10},
    {"TriggersGoFullyDownAndBack",
     {Down(1, C::LeftTrigger), Down(2, C::RightTrigger), Up(1, C::LeftTrigger)}, {{ABS_RZ, 255}}, 3},
    {"StickPushedFullyEachWay",
     {Down(1, C::LeftStickUp), Down(2, C::RightStickRight)}, {{ABS_Y, Low}, {ABS_RX, High}}, 2},
    {"StickDownAndLeft", {Down(1, C::RightStickDown), Down(2, C::LeftStickLeft)}, {{ABS_RY, High}, {ABS_X, Low}}, 2},
    {"TwoDirectionsGiveTheDiagonal",
     {Down(17, C::LeftStickUp), Down(32, C::LeftStickRight)}, {{ABS_Y, Low}, {ABS_X, High}}, 2},
    {"OppositesHeldStayCentred", {Down(30, C::LeftStickLeft), Down(32, C::LeftStickRight)}, {}, 2},
    {"OppositesThenOneLetsGo",
     {Down(30, C::LeftStickLeft), Down(32, C::LeftStickRight), Up(30, C::LeftStickLeft)}, {{ABS_X, High}}, 3},
    {"DpadIsAHat",
     {Down(1, C::DpadUp), Down(2, C::DpadLeft)}, {{ABS_HAT0Y, -1}, {ABS_HAT0X, -1}}, 2},
    {"DpadOppositesCentred",
     {Down(1, C::DpadUp), Down(2, C::DpadDown), Down(3, C::DpadRight)}, {{ABS_HAT0X, 1}}, 3},
    {"AutoRepeatChangesNothing",
     {Down(30, C::A), Repeat(30, C::A), Repeat(30, C::A), Down(31, C::LeftStickUp), Repeat(31, C::LeftStickUp)},
     {{BTN_SOUTH, 1}, {ABS_Y, Low}}, 2},
    {"TwoKeysOnOneButtonHoldItUntilTheLastLetsGo",
     {Down(30, C::A), Down(31, C::A), Up(30, C::A)}, {{BTN_SOUTH, 1}}, 1},
    {"TwoKeysOnOneButtonBothLetGo",
     {Down(30, C::A), Down(31, C::A), Up(30, C::A), Up(31, C::A)}, {}, 2},
    {"OneKeyOnTwoKeyboardsIsTwoHolders",
     {Down(30, C::A, 1), Down(30, C::A, 2), Up(30, C::A, 1)}, {{BTN_SOUTH, 1}}, 1},
    {"ReleaseOfAKeyNeverPressedChangesNothing", {Down(30, C::A), Up(31, C::A)}, {{BTN_SOUTH, 1}}, 1},
    {"KeyboardGoneLetsGoOfItsOwn",
     {Down(30, C::A, 1), Down(17, C::LeftStickUp, 1), Down(45, C::B, 2), Gone(1)}, {{BTN_EAST, 1}}, 4},
    {"KeyboardGoneLeavesASharedControlHeld",
     {Down(30, C::A, 1), Down(30, C::A, 2), Gone(1)}, {{BTN_SOUTH, 1}}, 1},
    {"TheEndLetsGoOfEverythingInOneWrite",
     {Down(30, C::A), Down(17, C::LeftStickUp), Down(2, C::RightTrigger), Down(3, C::DpadRight), End()}, {}, 5},
    {"TheEndWithNothingHeldWritesNothing", {Down(30, C::A), Up(30, C::A), End()}, {}, 2},
};

class PadSequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(PadSequences, GiveThePadState) {
  RecordingPadWriter pad1, pad2;
  PadWriter* writers[] = {&pad1, &pad2};
  UinputPadSink sink(writers);
  for (const Step& step : GetParam().Steps) {
    // The virtual key is 0x41 in every step, so holders can differ only by keyboard and key code.
    // A repeat is built exactly like a press: the sink has to recognise it by the holder it
    // already has.
    KeyEvent typed{step.Keyboard, 0x41, step.What != Step::Up, step.What == Step::Up, KeySide::Left, step.Code};
    switch (step.What) {
      case Step::Down:
      case Step::Repeat:
      case Step::Up: sink.SendPadControl(typed, Player::One, step.Control); break;
      case Step::KeyboardGone: sink.ReleaseControlsOf(step.Keyboard); break;
      case Step::End: sink.ReleaseAll(); break;
    }
  }
  EXPECT_EQ(pad1.Worked(), GetParam().Worked);
  EXPECT_EQ(pad1.Writes.size(), GetParam().Writes);
  EXPECT_TRUE(pad2.Writes.empty()) << "player 1's keys reached player 2's pad";
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Keys, PadSequences, ::testing::ValuesIn(SequenceCases),
                         [](const auto& info) { return info.param.Name; });

KeyEvent Typed(uint32_t keyboard, uint16_t code, bool pressed) {
  return {keyboard, 0x41, pressed, !pressed, KeySide::Left, code};
}

TEST(PadSink, OneWriteHoldsEveryChangeOfAKeyEvent) {
  RecordingPadWriter pad;
  PadWriter* writers[] = {&pad, nullptr};
  UinputPadSink sink(writers);
  sink.SendPadControl(Typed(1, 30, true), Player::One, C::LeftStickLeft);
  sink.SendPadControl(Typed(1, 31, true), Player::One, C::LeftStickUp);
  sink.SendPadControl(Typed(1, 32, true), Player::One, C::RightTrigger);
  sink.ReleaseAll();
  // Three presses make three writes and the end makes the fourth. This has to be an ASSERT,
  // because the next line indexes the fourth entry.
  ASSERT_EQ(pad.Writes.size(), 4u);
  EXPECT_EQ(pad.Writes[3].size(), 3u) << "the end lets go of the stick's two axes and the trigger at once";
}

// Eight players, each with a pad: each player's control works that
// player's pad alone, and a keyboard that goes away lets go of its own
// player's controls only.
TEST(PadSink, EveryOneOfEightPlayersWorksTheirOwnPad) {
  RecordingPadWriter pads[MaxPlayers];
  PadWriter* writers[MaxPlayers];
  for (std::size_t i = 0; i < MaxPlayers; ++i) writers[i] = &pads[i];
  UinputPadSink sink(writers);
  // Player 1 on a stick, the others on a button each.
  const auto worked = [](std::size_t i) {
    if (i == 0) return std::map<uint16_t, int32_t>{{ABS_Y, Low}};
    return std::map<uint16_t, int32_t>{{i % 2 == 0 ? BTN_SOUTH : BTN_EAST, 1}};
  };
  // Every keyboard types the same key code, 103, so only the keyboard's number, i + 1, tells the
  // holders apart.
  for (std::size_t i = 0; i < MaxPlayers; ++i)
    sink.SendPadControl(Typed(static_cast<uint32_t>(i + 1), 103, true), PlayerAt(i),
                        i == 0 ? C::LeftStickUp : i % 2 == 0 ? C::A : C::B);
  for (std::size_t i = 0; i < MaxPlayers; ++i) EXPECT_EQ(pads[i].Worked(), worked(i)) << i;
  // Keyboard numbers start at 1 and pads at 0, so keyboard 8 belongs to pads[7] and keyboard 2 to
  // pads[1].
  for (const uint32_t gone : {8u, 2u}) {
    sink.ReleaseControlsOf(gone);
    EXPECT_TRUE(pads[gone - 1].Worked().empty()) << gone;
  }
  // Pads 0 and 2 lie on either side of the one emptied by keyboard 2, and pad 6 is next to that of
  // keyboard 8, so a release off by one place would show here.
  for (const std::size_t kept : {0u, 2u, 6u}) EXPECT_EQ(pads[kept].Worked(), worked(kept)) << kept;
}

TEST(PadSink, APlayerWithoutAPadGetsNothing) {
  RecordingPadWriter pad2;
  // A null entry stands for a player without a pad. The press, the lost keyboard and the end must
  // each pass over it, and none may fall through to the next player's pad.
  PadWriter* writers[] = {nullptr, &pad2};
  UinputPadSink sink(writers);
  sink.SendPadControl(Typed(1, 30, true), Player::One, C::A);
  sink.ReleaseControlsOf(1);
  sink.ReleaseAll();
  EXPECT_TRUE(pad2.Writes.empty());
}

TEST(PadSink, HoldersBeyondTheRoomAreNotTakenSoNoControlSticks) {
  RecordingPadWriter pad;
  PadWriter* writers[] = {&pad, nullptr};
  UinputPadSink sink(writers);
  // Each key is a holder of its own although all work the same button, so this loop uses up the
  // room. Code 500 must lie beyond Capacity to be a further key.
  for (uint16_t code = 1; code <= PadState::Capacity; ++code) sink.SendPadControl(Typed(1, code, true), Player::One, C::A);
  sink.SendPadControl(Typed(1, 500, true), Player::One, C::B);
  EXPECT_EQ(pad.Worked(), (std::map<uint16_t, int32_t>{{BTN_SOUTH, 1}}));
  for (uint16_t code = 1; code <= PadState::Capacity; ++code) sink.SendPadControl(Typed(1, code, false), Player::One, C::A);
  // Button B was never pressed on the pad, so this release has nothing to undo. Had the press been
  // written without a holder kept for it, no release could be matched to it and B would stay down.
  sink.SendPadControl(Typed(1, 500, false), Player::One, C::B);
  EXPECT_TRUE(pad.Worked().empty());
}

}  // namespace
