/*
 * Checks ParsePadControl against a table of accepted texts and a list of texts that must give no
 * control, and checks that PadControlName gives names that it reads back.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "pad_control_names.h"

namespace {

struct NameCase {
  const char* Text;
  PadControl Control;
};

// Upper case, mixed case and blanks or a tab around a name are spread over the rows, so a parser
// without trimming or case folding fails here.
const NameCase NameCases[] = {
    {"a", PadControl::A},
    {"B", PadControl::B},
    {" x ", PadControl::X},
    {"Y\t", PadControl::Y},
    {"lb", PadControl::LeftBumper},
    {"RB", PadControl::RightBumper},
    {"lt", PadControl::LeftTrigger},
    {"rt", PadControl::RightTrigger},
    {"back", PadControl::Back},
    {"Start", PadControl::Start},
    {"GUIDE", PadControl::Guide},
    {"ls", PadControl::LeftStickClick},
    {"rs", PadControl::RightStickClick},
    {"dpad-up", PadControl::DpadUp},
    {"DPad-Down", PadControl::DpadDown},
    {"dpad-left", PadControl::DpadLeft},
    {"dpad-right", PadControl::DpadRight},
    {"ls-up", PadControl::LeftStickUp},
    {"ls-down", PadControl::LeftStickDown},
    {"ls-left", PadControl::LeftStickLeft},
    {"LS-RIGHT", PadControl::LeftStickRight},
    {"rs-up", PadControl::RightStickUp},
    {"rs-down", PadControl::RightStickDown},
    {"rs-left", PadControl::RightStickLeft},
    {"rs-right", PadControl::RightStickRight},
};

TEST(PadControlNames, EveryNameReadsWithoutRegardToCase) {
  for (const NameCase& c : NameCases) {
    const std::optional<PadControl> control = ParsePadControl(c.Text);
    // An empty result must end the test here, because the next line dereferences it.
    ASSERT_TRUE(control.has_value()) << c.Text;
    EXPECT_EQ(*control, c.Control) << c.Text;
  }
  // And every control's own name reads back as that control.
  for (std::size_t i = 1; i < PadControlCount; ++i) {
    // The loop leaves out value 0, so the values asked for run from 1 to PadControlCount - 1.
    const auto control = static_cast<PadControl>(i);
    EXPECT_EQ(ParsePadControl(PadControlName(control)), control) << PadControlName(control);
  }
}

TEST(PadControlNames, OtherTextsNameNoControl) {
  // Near misses: names cut short, with a character too many, or with a space or nothing in place
  // of the hyphen. The last text is a single letter outside ASCII, two bytes in UTF-8.
  for (const char* text : {"", "  ", "jump", "a1", "dpad", "dpad-", "dpad up", "ls-upp", "l", "button a", "rt2",
                           "lsup", "0", "\xC3\xA4"}) {
    EXPECT_FALSE(ParsePadControl(text).has_value()) << text;
  }
}

}  // namespace
