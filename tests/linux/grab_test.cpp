#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <cstdint>
#include <vector>

#include "grab_timing.h"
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

// The events of a taken keyboard read after the taking, by their time: the
// system had those before it, and would never see the release of a press
// among them.
TEST(GrabTiming, EventsBeforeTheTakingAreTheSystemsAndAPressAmongThemGivesItBack) {
  struct Case {
    int64_t Event;
    int32_t Value;
    TakenKey Outcome;
  };
  const int64_t taken = 5'000'000;
  const Case cases[] = {
      {taken - 150, 1, TakenKey::GiveBack},  {taken - 150, 0, TakenKey::SystemHad},
      {taken - 150, 2, TakenKey::SystemHad}, {taken, 1, TakenKey::GiveBack},
      {taken, 0, TakenKey::SystemHad},       {taken + 1, 1, TakenKey::Pass},
      {taken + 1, 0, TakenKey::Pass},        {taken + 1, 2, TakenKey::Pass},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AfterTaking(c.Event, taken, c.Value), c.Outcome) << c.Event - taken << " us, value " << c.Value;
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
  sink.SendTarget(typedW, Player::One, 0x26);  // W sends Up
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
