/*
 * Checks the texts for an entry, a finding and the last key pressed. Entries are built by hand
 * instead of being read from a file, so that keys, flags and position can be combined freely.
 */
#include "entry_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds an entry that is not refused, with the decimal codes as its texts. The line number is
// always 3, which no expected text shows.
SettingsEntry Entry(uint16_t source, uint16_t target, bool takesEffect = true) {
  const std::string key = std::to_string(source), value = std::to_string(target);
  return {source, target, key, value, key, value, false, false, false, takesEffect, 3};
}

// The index counts from 0 and is shown plus one. It also helps to choose the reason: the same
// entry without effect is blamed on an earlier entry at index 2, but on the limit of 32 at index
// 32. A typed key of 0 gives a reason of its own.
TEST(EntryTextTest, EntryLinesNameBothKeysAndWhyAnEntryTakesNoEffect) {
  // Both refused entries still have takesEffect set, so the refusal must be what decides the
  // remark.
  SettingsEntry refused{0, 66, "0xZZ", "66", "0xZZ", "66", true, false, true, true, 7};
  const std::string longKey(10000, 'A');
  SettingsEntry longRefused{0, 66, longKey, "66", longKey, "66", true, false, true, true, 8};
  struct Case {
    SettingsEntry Entry;
    std::size_t Index;
    std::string Line;
  };
  const std::vector<Case> cases = {
      {Entry(87, 104), 0, "1. W (87, 0x57) -> Keypad 8 (104, 0x68)"},
      {Entry(16, 161), 4, "5. Shift (16, 0x10) -> Right Shift (161, 0xA1)"},
      {Entry(87, 0), 1, "2. W (87, 0x57) -> (0, 0x00)  (sends nothing)"},
      {Entry(87, 73, false), 2, "3. W (87, 0x57) -> I (73, 0x49)  (no effect: an earlier entry has this key)"},
      {Entry(87, 73, false), 32, "33. W (87, 0x57) -> I (73, 0x49)  (no effect: only the first 32 entries are read)"},
      {Entry(0, 73, false), 3, "4. (0, 0x00) -> I (73, 0x49)  (no effect: no key typed)"},
      {refused, 0, "1. \"0xZZ\" -> \"66\"  (refused: the program stops with an error box)"},
      {longRefused, 1,
       "2. \"" + longKey.substr(0, 32) +
           "...\" (10,000 characters, cut) -> \"66\"  (refused: the program stops with an error box)"},
  };
  for (const Case& c : cases) EXPECT_EQ(EntryLine(c.Entry, c.Index), c.Line);
}

TEST(EntryTextTest, FindingsShowTheirLineUnlessTheyAreAboutTheWholeFile) {
  EXPECT_EQ(FindingLine({12, SettingsFindingKind::RefusedText, "Cant convert this number: 0xZZ"}),
            "Line 12: Cant convert this number: 0xZZ");
  EXPECT_EQ(FindingLine({0, SettingsFindingKind::SameKeySentByAnother, "Both players send I."}), "Both players send I.");
}

TEST(EntryTextTest, TheLastKeyLineNamesTheSideOnlyWhereItDiffers) {
  EXPECT_EQ(LastKeyLine(87, 87), "Last key pressed: W (87, 0x57)");
  // Shift is typed as 16 but can be sent as 161, so both are named.
  EXPECT_EQ(LastKeyLine(16, 161), "Last key pressed: Shift (16, 0x10); to send it as this side: Right Shift (161, 0xA1)");
}

}  // namespace
