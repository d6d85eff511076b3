#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "grab_witness.h"
#include "key_state.h"
#include "keyboard_grab.h"
#include "linux_recorders.h"
#include "uinput_key_sink.h"

namespace {

struct ConsiderCase {
  const char* Name;
  bool Claimed, AnyKeyDown, EventsWaiting;
  bool Grabs;
};

const ConsiderCase ConsiderCases[] = {
    {"UnclaimedIsNeverGrabbed", false, false, false, false},
    {"UnclaimedWithKeysDown", false, true, true, false},
    {"ClaimedAndAllUp", true, false, false, true},
    {"ClaimedWithAKeyDown", true, true, false, false},
    {"ClaimedWithEventsUnread", true, false, true, false},
};

TEST(KeyboardGrab, AClaimedKeyboardIsGrabbedOnceEveryKeyIsUpAndEveryEventRead) {
  for (const ConsiderCase& c : ConsiderCases) {
    RecordingKeyboardDevice device;
    RecordingLines notices;
    KeyboardGrab grab(device, "");
    grab.Consider(c.Claimed ? std::optional<Player>(Player::One) : std::nullopt, c.AnyKeyDown, c.EventsWaiting,
                  notices);
    EXPECT_EQ(grab.Grabbed(), c.Grabs) << c.Name;
    EXPECT_EQ(device.Grabs, c.Grabs ? 1 : 0) << c.Name;
    grab.Consider(Player::One, false, false, notices);
    EXPECT_EQ(device.Grabs, 1) << c.Name << ": grabbed once, and never again while it holds";
    EXPECT_EQ(notices.Lines, std::vector<std::string>{}) << c.Name;
  }
}

// A RETURN held through the claim, then a key pressed and let go while it
// is still down: the keyboard is grabbed only after the last of them is up.
TEST(KeyboardGrab, WaitsForEveryKeyUp) {
  RecordingKeyboardDevice device;
  RecordingLines notices;
  KeyboardGrab grab(device, "");
  KeyState keys;
  const auto consider = [&] { grab.Consider(Player::Two, keys.AnyDown(), false, notices); };
  keys.Note(KEY_KPENTER, 1);
  keys.Note(KEY_W, 1);
  consider();
  keys.Note(KEY_KPENTER, 0);
  consider();
  keys.Note(KEY_MAX, 1);
  keys.Note(KEY_W, 0);
  consider();
  EXPECT_FALSE(grab.Grabbed());
  keys.Note(KEY_MAX, 0);
  consider();
  EXPECT_TRUE(grab.Grabbed());
}

// The device may refuse (another program holds it, a key came down since
// the last read): asked again next time. Given back once, and then free.
TEST(KeyboardGrab, ARefusedGrabIsTriedAgainAndAReleaseGivesItBackOnce) {
  RecordingKeyboardDevice device;
  RecordingLines notices;
  KeyboardGrab grab(device, "");
  device.GrabHolds = false;
  grab.Consider(Player::One, false, false, notices);
  EXPECT_FALSE(grab.Grabbed());
  device.GrabHolds = true;
  grab.Consider(Player::One, false, false, notices);
  EXPECT_TRUE(grab.Grabbed());
  EXPECT_EQ(device.Grabs, 2);
  grab.Release();
  grab.Release();
  EXPECT_EQ(device.Ungrabs, 1);
  EXPECT_FALSE(grab.Grabbed());
}

// A keyboard with a pointer, a wheel or a dial is left to the system,
// which would lose them with it, with one line of what it has.
TEST(KeyboardGrab, AKeyboardWithOtherControlsIsLeftToTheSystemWithOneLine) {
  RecordingKeyboardDevice device;
  RecordingLines notices;
  KeyboardGrab grab(device, "has a dial");
  grab.Consider(std::nullopt, false, false, notices);
  EXPECT_EQ(notices.Lines, std::vector<std::string>{}) << "unclaimed: nothing to say";
  for (int i = 0; i < 3; ++i) grab.Consider(PlayerAt(6), false, false, notices);
  EXPECT_EQ(device.Grabs, 0);
  EXPECT_EQ(notices.Lines, std::vector<std::string>{
                               "Player 7's keyboard has a dial too: it is left to the system, which gets its keys as "
                               "typed."});
}

// Whose an event is: the program's alone only while grabbed, and only one
// the system did not have.
TEST(KeyboardGrab, AnEventIsTheProgramsAloneOnlyWhileGrabbedAndOnlyOneTheSystemDidNotHave) {
  RecordingKeyboardDevice device;
  RecordingLines notices;
  KeyboardGrab grab(device, "");
  const auto event = [](int64_t microseconds, uint16_t code, int32_t value) {
    input_event made{};
    made.input_event_sec = static_cast<decltype(made.input_event_sec)>(microseconds / 1000000);
    made.input_event_usec = static_cast<decltype(made.input_event_usec)>(microseconds % 1000000);
    made.type = EV_KEY;
    made.code = code;
    made.value = value;
    return made;
  };
  EXPECT_FALSE(grab.ProgramsAlone(event(7'000'000, KEY_Q, 1))) << "not grabbed";
  device.GrabFrom = 5'000'000;
  device.Had = {{5'000'010, KEY_Q, 1}};
  grab.Consider(Player::One, false, false, notices);
  ASSERT_TRUE(grab.Grabbed());
  EXPECT_FALSE(grab.ProgramsAlone(event(4'999'999, KEY_W, 1))) << "before the grab's time";
  EXPECT_FALSE(grab.ProgramsAlone(event(5'000'010, KEY_Q, 1))) << "the system's witness had it";
  EXPECT_TRUE(grab.ProgramsAlone(event(5'000'010, KEY_E, 1)));
  EXPECT_TRUE(grab.ProgramsAlone(event(5'000'020, KEY_Q, 0)));
  grab.Release();
  EXPECT_FALSE(grab.ProgramsAlone(event(5'000'030, KEY_E, 0))) << "given back";
}

// The events of a grabbed keyboard read after the grab: the system had
// those before the time read before it, and those that the witness had.
// Every other event is the program's alone, the instant of the grab
// included.
TEST(GrabWitness, TellsTheSystemsEventsFromTheProgramsAndCrossesEachOffOnce) {
  const int64_t from = 5'000'000;
  GrabWitness witness;
  witness.Start(from);
  ASSERT_TRUE(witness.Add(from - 40, KEY_A, 1));
  ASSERT_TRUE(witness.Add(from - 30, KEY_A, 0));
  ASSERT_TRUE(witness.Add(from + 10, KEY_Q, 1));
  ASSERT_TRUE(witness.Add(from + 30, KEY_Q, 0));
  struct Step {
    int64_t Time;
    uint16_t Code;
    int32_t Value;
    GrabbedEvent Outcome;
  };
  const Step steps[] = {
      {from - 150, KEY_X, 1, GrabbedEvent::SystemHad}, {from - 150, KEY_X, 2, GrabbedEvent::SystemHad},
      {from - 40, KEY_A, 1, GrabbedEvent::SystemHad},  {from, KEY_E, 1, GrabbedEvent::ProgramsAlone},
      {from + 10, KEY_Q, 2, GrabbedEvent::ProgramsAlone},       {from + 10, KEY_E, 1, GrabbedEvent::ProgramsAlone},
      {from + 10, KEY_Q, 1, GrabbedEvent::SystemHad},  {from + 10, KEY_Q, 1, GrabbedEvent::ProgramsAlone},
      {from + 30, KEY_Q, 0, GrabbedEvent::SystemHad},  {from + 31, KEY_Q, 1, GrabbedEvent::ProgramsAlone},
      {from + 30, KEY_Q, 0, GrabbedEvent::ProgramsAlone},
  };
  for (const Step& step : steps)
    EXPECT_EQ(witness.Classify(step.Time, step.Code, step.Value), step.Outcome)
        << step.Time - from << " us, code " << step.Code << ", value " << step.Value;
}

// What the witness had, in order, leaves a key down for the system when the
// last event of that key is no release: the grab must not hold.
TEST(GrabWitness, SaysWhenWhatItHadLeavesAKeyDown) {
  struct Event {
    uint16_t Code;
    int32_t Value;
  };
  const struct {
    const char* Name;
    std::vector<Event> Had;
    bool Down;
  } cases[] = {
      {"Nothing", {}, false},
      {"ATap", {{KEY_Q, 1}, {KEY_Q, 0}}, false},
      {"APress", {{KEY_Q, 1}}, true},
      {"AReleaseAlone", {{KEY_Q, 0}}, false},
      {"ARepeatAlone", {{KEY_Q, 2}}, true},
      {"OneTapAndOneHeld", {{KEY_Q, 1}, {KEY_W, 1}, {KEY_Q, 0}}, true},
      {"PressedAgain", {{KEY_Q, 1}, {KEY_Q, 0}, {KEY_Q, 1}}, true},
      {"TwoTapsInterleaved", {{KEY_Q, 1}, {KEY_W, 1}, {KEY_Q, 0}, {KEY_W, 0}}, false},
  };
  for (const auto& c : cases) {
    GrabWitness witness;
    witness.Start(1000);
    int64_t time = 900;
    for (const Event& event : c.Had) ASSERT_TRUE(witness.Add(time += 10, event.Code, event.Value));
    EXPECT_EQ(witness.LeavesAKeyDown(), c.Down) << c.Name;
  }
}

// A grab that saw more than it keeps does not count: the caller lets go
// of it. A new grab starts afresh.
TEST(GrabWitness, HasFixedRoomAndAnotherGrabStartsAfresh) {
  GrabWitness witness;
  witness.Start(100);
  for (std::size_t i = 0; i < GrabWitness::Capacity; ++i)
    ASSERT_TRUE(witness.Add(200 + static_cast<int64_t>(i), KEY_A, 2)) << i;
  EXPECT_FALSE(witness.Add(500, KEY_A, 2));
  witness.Start(1000);
  EXPECT_FALSE(witness.LeavesAKeyDown());
  EXPECT_EQ(witness.Classify(200, KEY_A, 2), GrabbedEvent::SystemHad);
  EXPECT_EQ(witness.Classify(1200, KEY_A, 2), GrabbedEvent::ProgramsAlone) << "an earlier grab's events are forgotten";
  EXPECT_TRUE(witness.Add(1300, KEY_C, 1));
  EXPECT_EQ(witness.Classify(1300, KEY_C, 1), GrabbedEvent::SystemHad);
}

// Every player asked for a keyboard claims the one they press RETURN on,
// whatever the count of players; without askplayer2 only player 1 does.
TEST(KeyboardGrab, EachPlayerAskedForAKeyboardClaimsTheirsWhateverTheCount) {
  for (uint8_t players = 2; players <= MaxPlayers; ++players) {
    for (const bool askEveryone : {true, false}) {
      RoutingState state;
      state.Players = players;
      state.AskPlayer2 = askEveryone;
      for (std::size_t i = 0; i < players; ++i) state.Seats[i].Keyboard = static_cast<uint32_t>(10 + i);
      for (std::size_t i = 0; i < players; ++i) {
        const std::optional<Player> expected =
            askEveryone || i == 0 ? std::optional<Player>(PlayerAt(i)) : std::nullopt;
        EXPECT_EQ(ClaimedBy(state, static_cast<uint32_t>(10 + i)), expected)
            << players << " players, askplayer2=" << askEveryone << ", player " << i + 1;
      }
      EXPECT_EQ(ClaimedBy(state, 10 + players), std::nullopt) << "a keyboard no one has";
      EXPECT_EQ(ClaimedBy(state, 0), std::nullopt) << "no keyboard";
    }
  }
  EXPECT_EQ(ClaimedBy(RoutingState{}, 0), std::nullopt);
}

// Passed keys and sent targets share the holders of the program's keyboard.
TEST(UinputKeySink, PassedKeysShareTheHoldersWithSentTargets) {
  RecordingKeyWriter writer;
  UinputKeySink sink(writer);
  const KeyEvent typedW{1, 'W', true, false, KeySide::Left, KEY_W};
  sink.SendTarget(typedW, 0x26);  // W sends Up
  sink.PassKey(2, KEY_UP, 1);                  // the other keyboard's own Up passes
  sink.PassKey(2, KEY_UP, 2);
  sink.PassKey(2, KEY_ESC, 1);
  sink.PassKey(2, KEY_UP, 0);  // Up stays down: W holds it
  sink.PassKey(2, KEY_ESC, 0);
  sink.ReleaseKeysOf(1);
  sink.PassKey(2, KEY_MUTE, 1);  // a key outside the key table passes as well
  sink.ReleaseAllKeys();
  EXPECT_EQ(writer.Writes, (std::vector<KeyWrite>{{KEY_UP, 1},
                                                  {KEY_UP, 2},
                                                  {KEY_UP, 2},
                                                  {KEY_ESC, 1},
                                                  {KEY_ESC, 0},
                                                  {KEY_UP, 0},
                                                  {KEY_MUTE, 1},
                                                  {KEY_MUTE, 0}}));
}

}  // namespace
