/*
 * Passes small settings texts to the pad check and holds its two answers together: the listing
 * that FormatPadCheck writes and the yes or no of PadSettingsWouldBeRefused. Each row of
 * ReviewCases runs as one parameterised test. A separate test builds a table with more entries
 * than there are slots, which would be long to spell out in a row.
 */
#include "pad_review.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ReviewCase {
  std::string Name;
  std::string Text;
  std::vector<std::string> Shown;  // lines the check shows, each whole
  bool Refused;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const ReviewCase& c, std::ostream* os) { *os << c.Name; }

// A key counts by its code, not its spelling: 0x57 is 5 * 16 + 7 = 87, so both lines of
// OneKeyBothWaysOfAStick are about one key.
const std::vector<ReviewCase> ReviewCases = {
    {"TablesWithControlNames",
     "[settings]\naskplayer2=1\ngrab=1\n[pad1]\n0x57=LS-Up\n32=a\n[pad2]\n0x26=dpad-up\n",
     {"grab = 1: a claimed keyboard is the program's alone once its keys are up", "[pad1] player 1's pad",
      "  slot 1, line 5: W (87, 0x57) -> ls-up  [takes effect]",
      "  slot 2, line 6: Space (32, 0x20) -> a  [takes effect]", "[pad2] player 2's pad",
      "  slot 1, line 8: Up arrow (38, 0x26) -> dpad-up  [takes effect]", "No pad findings."},
     false},
    {"NoPads", "[player1]\n65=66\n",
     {"grab = 0: every keyboard's keys also reach the system as typed", "  no entries: no pad for this player",
      "No pad findings."},
     false},
    {"RefusedKeyAndControl", "[pad1]\n87=jump\nW=a\n",
     {"  slot 1, line 2: W (87, 0x57) -> \"jump\" (no pad control)  [refused: the program ends]",
      "  line 2: no pad control named jump (a, b, x, y, lb, rb, lt, rt, back, start, guide, ls, rs, dpad-up, "
      "ls-left, rs-down, ...)",
      "  line 3: Cant convert this number: W", "Keyforker for Linux would report each refused text and end."},
     true},
    {"KeyInBothTablesOfAPlayer", "[player1]\n87=0x68\n[pad1]\n87=ls-up\n",
     {"  line 4: W (87, 0x57) is also in [player1] (line 2): it sends Keypad 8 (104, 0x68) and works ls-up at once"},
     false},
    {"KeyInTheOtherPlayersTableIsFine", "[settings]\naskplayer2=1\n[player2]\n87=0x68\n[pad1]\n87=ls-up\n",
     {"No pad findings."}, false},
    {"OneKeyBothWaysOfAStick", "[pad1]\n87=ls-up\n0x57=ls-down\n",
     {"  slot 2, line 3: W (87, 0x57) -> ls-down  [never counts: the key is on an earlier line]",
      "  line 3: W (87, 0x57) again in [pad1]: this line never counts, line 2 does (the key cannot push ls-down "
      "and ls-up both)"},
     false},
    {"Pad2WithoutAskingPlayer2", "[pad2]\n38=a\n",
     {"  line 2: askplayer2 is not 1: the keys of every keyboard but player 1's work player 2's pad"}, false},
};

class PadReview : public ::testing::TestWithParam<ReviewCase> {};

TEST_P(PadReview, ShowsTablesAndFindings) {
  const ReviewCase& c = GetParam();
  const std::string out = FormatPadCheck(c.Text);
  // The newlines on both sides make the match a whole line, indentation included.
  for (const std::string& line : c.Shown) EXPECT_NE(out.find("\n" + line + "\n"), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(PadSettingsWouldBeRefused(c.Text), c.Refused);
}

// The case names become part of the test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Files, PadReview, ::testing::ValuesIn(ReviewCases),
                         [](const auto& info) { return info.param.Name; });

TEST(PadReview, EntriesPastTheLastSlotAreNeverReadNorRefused) {
  std::string text = "[pad1]\n";
  for (int key = 1; key <= 32; ++key) text += std::to_string(key) + "=a\n";
  text += "99=jump\n";
  EXPECT_FALSE(PadSettingsWouldBeRefused(text));
  EXPECT_NE(FormatPadCheck(text).find("line 34: entry 33 of [pad1]: the program reads only the first 32"),
            std::string::npos);
}

}  // namespace
