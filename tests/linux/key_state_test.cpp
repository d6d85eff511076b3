/*
 * Feeds short lists of key events to a KeyState, then asks it about every code and compares the
 * keys found down with the expected list.
 */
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

// With eight keys to a byte, 7 ends the first byte, and 8 and 15 are the two ends of the second;
// releasing 8 must leave both others down.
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
    // Goes one past KEY_MAX, so a press noted there by mistake would show.
    for (unsigned code = 0; code <= KEY_MAX + 1; ++code)
      if (keys.IsDown(code)) down.push_back(code);
    EXPECT_EQ(down, c.Down) << c.Name;
    EXPECT_EQ(keys.AnyDown(), !c.Down.empty()) << c.Name;
  }
}

}  // namespace
