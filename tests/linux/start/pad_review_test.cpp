// The pad tables in --check: tables with control names, and the findings
// about them beside them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "linux_settings_program.h"
#include "settings_check.h"
#include "settings_review.h"

namespace {

std::string LinuxCheck(const std::string& file) { return FormatSettingsCheck(file, LinuxSettingsProgram()); }

bool LinuxRefuses(const std::string& file) { return SettingsWouldBeRefused(ReviewSettings(file, LinuxSettingsProgram())); }

struct ReviewCase {
  std::string Name;
  std::string Text;
  std::vector<std::string> Shown;  // lines the check shows, each whole
  bool Refused;
};

void PrintTo(const ReviewCase& c, std::ostream* os) { *os << c.Name; }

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
    // Tagged in the words of a player's table whose typed key never arrives.
    {"TypedKeyThatNeverArrives", "[pad1]\n0x07=a\n87=b\n",
     {"  slot 1, line 2: (7, 0x07) -> a  [does nothing: the typed key never arrives]",
      "  slot 2, line 3: W (87, 0x57) -> b  [takes effect]",
      "  line 2: typed key (7, 0x07) never arrives: the Linux program reads no key as this code (docs/key-codes.md "
      "lists the keys it reads)"},
     false},
    {"PadOfEveryOtherKeyboard", "[pad2]\n38=a\n",
     {"  line 2: askplayer2 is not 1: the keys of every keyboard but player 1's work player 2's pad"}, false},
    {"PadsOfEightPlayers", "[settings]\nplayers=8\n[pad8]\n87=a\n[pad3]\n88=b\n[pad2]\n89=x\n",
     {"[pad3] player 3's pad", "  slot 1, line 6: X (88, 0x58) -> b  [takes effect]", "[pad8] player 8's pad",
      "No pad findings."},
     false},
    {"PadsOfPlayersWhoDoNotPlay", "[settings]\nplayers=3\n[pad4]\nzz=a\n[pad3]\n87=jump\n",
     {"  line 3: [pad4] is never read: players=3 on line 2, so player 4 does not play",
      "  line 6: no pad control named jump (a, b, x, y, lb, rb, lt, rt, back, start, guide, ls, rs, dpad-up, "
      "ls-left, rs-down, ...)"},
     true},
};

class PadReview : public ::testing::TestWithParam<ReviewCase> {};

TEST_P(PadReview, ShowsTablesAndFindings) {
  const ReviewCase& c = GetParam();
  const std::string out = LinuxCheck(c.Text);
  for (const std::string& line : c.Shown) EXPECT_NE(out.find("\n" + line + "\n"), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(LinuxRefuses(c.Text), c.Refused);
}

INSTANTIATE_TEST_SUITE_P(Files, PadReview, ::testing::ValuesIn(ReviewCases),
                         [](const auto& info) { return info.param.Name; });

TEST(PadReview, EntriesPastTheLastSlotAreNeverReadNorRefused) {
  std::string text = "[pad1]\n";
  for (int key = 1; key <= 32; ++key) text += std::to_string(key) + "=a\n";
  text += "99=jump\n";
  EXPECT_FALSE(LinuxRefuses(text));
  EXPECT_NE(LinuxCheck(text).find("line 34: entry 33 of [pad1]: the program reads only the first 32"),
            std::string::npos);
}

// A typed key that never arrives neither sends its key-table entry's key nor
// works its pad control, so it does not do both at once either.
TEST(PadReview, AKeyThatNeverArrivesDoesNothingInEitherTable) {
  using K = SettingsFindingKind;
  std::vector<std::pair<int, K>> found;
  for (const SettingsFinding& f : ReviewSettings("[player1]\n7=0x68\n[pad1]\n7=ls-up\n", LinuxSettingsProgram()))
    found.emplace_back(f.Line, f.Kind);
  EXPECT_EQ(found, (std::vector<std::pair<int, K>>{
                       {0, K::NothingSent}, {2, K::TypedKeyNeverArrives}, {4, K::TypedKeyNeverArrives}}));
}

// The faults that the players' tables are reviewed for are found in the
// pad tables too, each with its line and beside the pad tables; the Windows
// program reads no pad table and hears of none of them. Each file ends in a
// key table that sends, so that the file as a whole is sound for both.
TEST(PadReview, PadTablesHaveTheFaultsOfEveryTable) {
  using K = SettingsFindingKind;
  const std::string asked = "[settings]\naskplayer2=1\n";
  const std::string sends = "[player1]\n65=112\n";
  const struct {
    const char* Rule;
    std::string File;
    std::vector<std::pair<int, K>> Findings;
  } cases[] = {
      {"only the first section of a name is read", "[pad1]\n87=a\n[Pad1]\n65=b\n", {{3, K::RepeatedSection}}},
      {"a line without '=' takes no slot", "[pad2]\nW\n87=a\n" + asked, {{2, K::LineWithoutEquals}}},
      {"a first line with nothing before '=' empties the section", "[pad1]\n; jump\n=a\n87=b\n",
       {{3, K::SectionEmptied}}},
      {"text past the 16 digits of a typed key, which then reads as no key", "[pad1]\n0x000000000000000057=a\n",
       {{2, K::TextAfterValue}, {2, K::TypedKeyNeverArrives}}},
      {"typed keys that the program never reads", "[pad1]\n0x5B=a\n0xA1=b\n87=x\n",
       {{2, K::TypedKeyNeverArrives}, {3, K::TypedKeyNeverArrives}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rule);
    const std::string file = c.File + sends;
    const std::vector<SettingsFinding> findings = ReviewSettings(file, LinuxSettingsProgram());
    std::vector<std::pair<int, K>> found;
    for (const SettingsFinding& f : findings) {
      found.emplace_back(f.Line, f.Kind);
      EXPECT_TRUE(f.AboutPads) << f.Message;
    }
    EXPECT_EQ(found, c.Findings);
    EXPECT_TRUE(ReviewSettings(file).empty());

    const std::string check = LinuxCheck(file);
    const std::size_t padPart = check.find("\ngrab = ");
    EXPECT_NE(check.find("\nNo findings.\n"), std::string::npos) << check;
    for (const SettingsFinding& f : findings) {
      const std::string line = "\n  line " + std::to_string(f.Line) + ": " + f.Message + "\n";
      EXPECT_NE(check.find(line, padPart), std::string::npos) << line << check;
    }
  }
}

}  // namespace
