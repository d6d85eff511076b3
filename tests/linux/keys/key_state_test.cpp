#include "key_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Step {
  uint16_t Code;
  int32_t Value;
};

struct Case {
  const char* Name;
  std::vector<Step> Steps;
  std::vector<unsigned> Down;  // every key down afterwards, and no other
};

const Case Cases[] = {
    {"APressIsDown", {{KEY_W, 1}}, {KEY_W}},
    {"AReleaseIsUp", {{KEY_W, 1}, {KEY_W, 0}}, {}},
    {"ARepeatChangesNothing", {{KEY_W, 2}}, {}},
    {"ARepeatLeavesAHeldKeyDown", {{KEY_W, 1}, {KEY_W, 2}}, {KEY_W}},
    {"OtherValuesChangeNothing", {{KEY_W, 1}, {KEY_W, 3}, {KEY_A, -1}}, {KEY_W}},
    {"KeysSharingAByteAreapart", {{7, 1}, {8, 1}, {15, 1}, {8, 0}}, {7, 15}},
    {"TheFirstAndLastCodes", {{0, 1}, {KEY_MAX, 1}}, {0, KEY_MAX}},
    {"CodesPastTheLastAreNoKeys", {{KEY_MAX + 1, 1}, {0xFFFF, 1}}, {}},
    {"AReleaseOfAKeyNeverPressed", {{KEY_A, 0}, {KEY_B, 1}}, {KEY_B}},
};

TEST(KeyState, EachKeyIsDownFromItsPressToItsRelease) {
  for (const Case& c : Cases) {
    KeyState keys;
    for (const Step& step : c.Steps) keys.Note(step.Code, step.Value);
    std::vector<unsigned> down;
    for (unsigned code = 0; code <= KEY_MAX + 1; ++code)
      if (keys.IsDown(code)) down.push_back(code);
    EXPECT_EQ(down, c.Down) << c.Name;
    EXPECT_EQ(keys.AnyDown(), !c.Down.empty()) << c.Name;
  }
}

// Keys held when the keyboard was opened, or when the program went on after
// a stop, were pressed for the system: their repeats and releases are not
// the program's to route, until the key is pressed again.
TEST(KeyState, KeysHeldForTheSystemAreNotRouted) {
  uint8_t held[KeyState::ByteCount] = {};
  held[KEY_W / 8] |= static_cast<uint8_t>(1u << (KEY_W % 8));
  held[KEY_MAX / 8] |= static_cast<uint8_t>(1u << (KEY_MAX % 8));
  KeyState keys;
  keys.Note(KEY_A, 1);
  keys.TakeFromDevice(held);
  EXPECT_TRUE(keys.IsDown(KEY_W));
  EXPECT_FALSE(keys.IsDown(KEY_A)) << "the device's keys replace what was noted";
  const struct {
    uint16_t Code;
    int32_t Value;
    bool Routed;
  } steps[] = {
      {KEY_W, 2, false},        {KEY_W, 2, false},   {KEY_A, 2, true},  // never held: as before
      {KEY_W, 0, false},        {KEY_W, 1, true},    {KEY_W, 2, true},  {KEY_W, 0, true},
      {KEY_MAX, 1, true},       {KEY_MAX, 2, true},  // pressed again: the program's from then on
      {KEY_MAX + 1, 0, true},  // no key: decided elsewhere
  };
  for (const auto& step : steps)
    EXPECT_EQ(keys.Note(step.Code, step.Value), step.Routed) << step.Code << ": " << step.Value;
  EXPECT_TRUE(keys.IsDown(KEY_MAX));
  EXPECT_FALSE(keys.IsDown(KEY_W));
}

}  // namespace
