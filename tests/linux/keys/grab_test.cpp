#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <cstdint>
#include <vector>

#include "grab_timing.h"
#include "taking_witness.h"
#include "key_state.h"
#include "linux_recorders.h"
#include "uinput_key_sink.h"

namespace {

struct TimingCase {
  const char* Name;
  bool Claimed, Taken, AnyKeyDown, EventsWaiting;
  GrabStep Step;
};

const TimingCase TimingCases[] = {
    {"UnclaimedIsNeverTaken", false, false, false, false, GrabStep::Leave},
    {"UnclaimedWithKeysDown", false, false, true, true, GrabStep::Leave},
    {"ClaimedAndAllUp", true, false, false, false, GrabStep::Take},
    {"ClaimedWithAKeyDown", true, false, true, false, GrabStep::Wait},
    {"ClaimedWithEventsUnread", true, false, false, true, GrabStep::Wait},
    {"TakenAlready", true, true, false, false, GrabStep::Leave},
};

TEST(GrabTiming, AClaimedKeyboardIsTakenOnlyWhenEveryKeyIsUp) {
  for (const TimingCase& c : TimingCases)
    EXPECT_EQ(NextGrabStep(c.Claimed, c.Taken, c.AnyKeyDown, c.EventsWaiting), c.Step) << c.Name;
}

// A RETURN held through the claim, then a key pressed and let go while it
// is still down: the keyboard is taken only after the last of them is up.
TEST(GrabTiming, WaitsForEveryKeyUp) {
  KeyState keys;
  const auto step = [&] { return NextGrabStep(true, false, keys.AnyDown(), false); };
  keys.Note(KEY_KPENTER, 1);
  keys.Note(KEY_W, 1);
  EXPECT_EQ(step(), GrabStep::Wait);
  keys.Note(KEY_KPENTER, 0);
  EXPECT_EQ(step(), GrabStep::Wait);
  keys.Note(KEY_MAX, 1);
  keys.Note(KEY_W, 0);
  EXPECT_EQ(step(), GrabStep::Wait);
  keys.Note(KEY_MAX, 0);
  EXPECT_EQ(step(), GrabStep::Take);
}

// The events of a taken keyboard read after the taking: the system had
// those before the time read before it, and those that the witness had.
// Every other event is the program's alone, the instant of the taking
// included.
TEST(TakingWitness, TellsTheSystemsEventsFromTheProgramsAndCrossesEachOffOnce) {
  const int64_t from = 5'000'000;
  TakingWitness witness;
  witness.Start(from);
  ASSERT_TRUE(witness.Add(from - 40, KEY_A, 1));
  ASSERT_TRUE(witness.Add(from - 30, KEY_A, 0));
  ASSERT_TRUE(witness.Add(from + 10, KEY_Q, 1));
  ASSERT_TRUE(witness.Add(from + 30, KEY_Q, 0));
  struct Step {
    int64_t Time;
    uint16_t Code;
    int32_t Value;
    TakenKey Outcome;
  };
  const Step steps[] = {
      {from - 150, KEY_X, 1, TakenKey::SystemHad}, {from - 150, KEY_X, 2, TakenKey::SystemHad},
      {from - 40, KEY_A, 1, TakenKey::SystemHad},  {from, KEY_E, 1, TakenKey::Pass},
      {from + 10, KEY_Q, 2, TakenKey::Pass},       {from + 10, KEY_E, 1, TakenKey::Pass},
      {from + 10, KEY_Q, 1, TakenKey::SystemHad},  {from + 10, KEY_Q, 1, TakenKey::Pass},
      {from + 30, KEY_Q, 0, TakenKey::SystemHad},  {from + 31, KEY_Q, 1, TakenKey::Pass},
      {from + 30, KEY_Q, 0, TakenKey::Pass},
  };
  for (const Step& step : steps)
    EXPECT_EQ(witness.Classify(step.Time, step.Code, step.Value), step.Outcome)
        << step.Time - from << " us, code " << step.Code << ", value " << step.Value;
}

// What the witness had, in order, leaves a key down for the system when the
// last event of that key is no release: the taking must not hold.
TEST(TakingWitness, SaysWhenWhatItHadLeavesAKeyDown) {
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
    TakingWitness witness;
    witness.Start(1000);
    int64_t time = 900;
    for (const Event& event : c.Had) ASSERT_TRUE(witness.Add(time += 10, event.Code, event.Value));
    EXPECT_EQ(witness.LeavesAKeyDown(), c.Down) << c.Name;
  }
}

// A taking that saw more than it keeps does not count: the caller lets
// go of it. A new taking starts afresh.
TEST(TakingWitness, HasFixedRoomAndAnotherTakingStartsAfresh) {
  TakingWitness witness;
  witness.Start(100);
  for (std::size_t i = 0; i < TakingWitness::Capacity; ++i)
    ASSERT_TRUE(witness.Add(200 + static_cast<int64_t>(i), KEY_A, 2)) << i;
  EXPECT_FALSE(witness.Add(500, KEY_A, 2));
  witness.Start(1000);
  EXPECT_FALSE(witness.LeavesAKeyDown());
  EXPECT_EQ(witness.Classify(200, KEY_A, 2), TakenKey::SystemHad);
  EXPECT_EQ(witness.Classify(1200, KEY_A, 2), TakenKey::Pass) << "an earlier taking's events are forgotten";
  EXPECT_TRUE(witness.Add(1300, KEY_C, 1));
  EXPECT_EQ(witness.Classify(1300, KEY_C, 1), TakenKey::SystemHad);
}

TEST(GrabTiming, ClaimedKeyboardsAreThePlayersOwn) {
  RoutingState state;
  state.Seats[0].Keyboard = 5;
  EXPECT_TRUE(IsClaimed(state, 5));
  EXPECT_FALSE(IsClaimed(state, 6)) << "without askplayer2, player 2's keyboards are claimed by no RETURN";
  EXPECT_FALSE(IsClaimed(state, 0));
  state.AskPlayer2 = true;
  EXPECT_FALSE(IsClaimed(state, 6));
  state.Seats[1].Keyboard = 6;
  EXPECT_TRUE(IsClaimed(state, 6));
  EXPECT_FALSE(IsClaimed(state, 7));
  EXPECT_FALSE(IsClaimed(RoutingState{}, 0));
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
