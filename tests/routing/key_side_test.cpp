/*
 * Checks how SideOf tells the right key from the left: Shift (16) by its make code, Control (17)
 * by the E0 flag, and other keys as left.
 */
#include "key_side.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SideCase {
  std::string Name;
  uint16_t VirtualKey;
  uint16_t Flags;
  uint16_t MakeCode;
  KeySide Side;
};

// In Flags, 1 marks a release and 2 the E0 prefix, so 3 is an E0 key released; the release bit
// must not change the side.
const std::vector<SideCase> SideCases = {
    {"LeftShift", 16, 0, 0x2A, KeySide::Left},
    {"RightShiftByMakeCode", 16, 0, 0x36, KeySide::Right},
    {"RightShiftReleased", 16, 1, 0x36, KeySide::Right},
    // Some keyboards send a fake Shift with the E0 prefix; only the make
    // code tells the right Shift.
    {"ShiftWithE0IsStillLeft", 16, 2, 0x2A, KeySide::Left},
    {"LeftControl", 17, 0, 0x1D, KeySide::Left},
    {"RightControlByE0", 17, 2, 0x1D, KeySide::Right},
    {"RightControlReleased", 17, 3, 0x1D, KeySide::Right},
    {"ControlWithShiftsMakeCodeIsLeft", 17, 0, 0x36, KeySide::Left},
    {"OtherKeysWithBothMarksAreLeft", 'A', 2, 0x36, KeySide::Left},
};

void PrintTo(const SideCase& c, std::ostream* os) { *os << c.Name; }

class SideOfTest : public ::testing::TestWithParam<SideCase> {};

TEST_P(SideOfTest, TellsTheHeldSide) {
  const SideCase& c = GetParam();
  // Device and message stay the same in all cases, even for releases, as the side must not depend
  // on them.
  const RawKeyEvent event{7, c.VirtualKey, c.Flags, 0x0100, c.MakeCode};
  EXPECT_EQ(SideOf(event), c.Side);
}

INSTANTIATE_TEST_SUITE_P(Keys, SideOfTest, ::testing::ValuesIn(SideCases),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
