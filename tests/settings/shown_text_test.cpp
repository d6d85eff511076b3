#include "shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string A32(32, 'a');

TEST(ShownText, CutsOnlyWhatALineCannotShow) {
  const struct {
    const char* Rule;
    std::string Text;
    std::string Shown;
  } cases[] = {
      {"a key code as long as one can be", "0x0000000000000041", "0x0000000000000041"},
      {"the widest shown whole", A32, A32},
      {"one character more", A32 + "b", A32 + "... (33 characters, cut)"},
      {"ten thousand", std::string(10000, 'a'), A32 + "... (10,000 characters, cut)"},
      {"a million and more", std::string(1234567, 'a'), A32 + "... (1,234,567 characters, cut)"},
      // "é" is two bytes, one character: 32 fit whole, and a cut keeps
      // both bytes of the last one shown.
      {"UTF-8 counted as characters", std::string(31, 'a') + "\xC3\xA9", std::string(31, 'a') + "\xC3\xA9"},
      {"a cut never splits a character", std::string(31, 'a') + "\xE2\x82\xAC\xE2\x82\xAC",
       std::string(31, 'a') + "\xE2\x82\xAC... (33 characters, cut)"},
      // A byte of a Windows code page that is no part of a UTF-8 character.
      {"a stray byte is a character", std::string(40, '\xA9'), std::string(32, '\xA9') + "... (40 characters, cut)"},
      // A terminal shows each as \xNN: eight take the whole width.
      {"control characters", std::string(8, '\x1B'), std::string(8, '\x1B')},
      {"control characters cut", std::string(9, '\x1B'), std::string(8, '\x1B') + "... (9 characters, cut)"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rule);
    EXPECT_EQ(ShownText(c.Text), c.Shown);
  }
}

TEST(ShownText, QuotedTheNoteComesAfterTheQuotes) {
  EXPECT_EQ(QuotedShownText("0x41 ; up"), "\"0x41 ; up\"");
  EXPECT_EQ(QuotedShownText(std::string(10000, 'a')), "\"" + A32 + "...\" (10,000 characters, cut)");
}

}  // namespace
