// Holds docs/key-codes.md to the codes of the Windows headers: a player who
// copies a number from the page must get the key its row names.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "key_code_table.h"
#include "project_file.h"

namespace {

// The # operator takes the argument before it is expanded, so KF_VK(VK_F1) becomes {"VK_F1", 112}:
// the spelling the page must use, beside the value the headers give it.
#define KF_VK(name) {#name, name}

// Every key the page must list. Letters and digits have no VK_ constant:
// Windows gives them the code of the character.
std::map<std::string, uint32_t> WindowsCodes() {
  // The table is used in both directions: CheckRows looks up the name in each row, and
  // ListsEveryKeyPlayersUse walks the whole table. A key added here therefore also needs a row on
  // the page.
  std::map<std::string, uint32_t> codes = {
      KF_VK(VK_F1), KF_VK(VK_F2), KF_VK(VK_F3), KF_VK(VK_F4), KF_VK(VK_F5), KF_VK(VK_F6),
      KF_VK(VK_F7), KF_VK(VK_F8), KF_VK(VK_F9), KF_VK(VK_F10), KF_VK(VK_F11), KF_VK(VK_F12),
      KF_VK(VK_F13), KF_VK(VK_F14), KF_VK(VK_F15), KF_VK(VK_F16), KF_VK(VK_F17), KF_VK(VK_F18),
      KF_VK(VK_F19), KF_VK(VK_F20), KF_VK(VK_F21), KF_VK(VK_F22), KF_VK(VK_F23), KF_VK(VK_F24),
      KF_VK(VK_LEFT), KF_VK(VK_UP), KF_VK(VK_RIGHT), KF_VK(VK_DOWN),
      KF_VK(VK_SHIFT), KF_VK(VK_CONTROL), KF_VK(VK_MENU),
      KF_VK(VK_LSHIFT), KF_VK(VK_RSHIFT), KF_VK(VK_LCONTROL), KF_VK(VK_RCONTROL),
      KF_VK(VK_LMENU), KF_VK(VK_RMENU),
      KF_VK(VK_SPACE), KF_VK(VK_RETURN), KF_VK(VK_TAB), KF_VK(VK_ESCAPE), KF_VK(VK_BACK),
      KF_VK(VK_CAPITAL),
      KF_VK(VK_INSERT), KF_VK(VK_DELETE), KF_VK(VK_HOME), KF_VK(VK_END), KF_VK(VK_PRIOR),
      KF_VK(VK_NEXT),
      KF_VK(VK_NUMPAD0), KF_VK(VK_NUMPAD1), KF_VK(VK_NUMPAD2), KF_VK(VK_NUMPAD3),
      KF_VK(VK_NUMPAD4), KF_VK(VK_NUMPAD5), KF_VK(VK_NUMPAD6), KF_VK(VK_NUMPAD7),
      KF_VK(VK_NUMPAD8), KF_VK(VK_NUMPAD9),
      KF_VK(VK_MULTIPLY), KF_VK(VK_ADD), KF_VK(VK_SUBTRACT), KF_VK(VK_DECIMAL),
      KF_VK(VK_DIVIDE), KF_VK(VK_NUMLOCK),
      KF_VK(VK_OEM_1), KF_VK(VK_OEM_PLUS), KF_VK(VK_OEM_COMMA), KF_VK(VK_OEM_MINUS),
      KF_VK(VK_OEM_PERIOD), KF_VK(VK_OEM_2), KF_VK(VK_OEM_3), KF_VK(VK_OEM_4),
      KF_VK(VK_OEM_5), KF_VK(VK_OEM_6), KF_VK(VK_OEM_7),
  };
  // The quotes are part of the map key: 'A' is stored under the three characters 'A' with code 65,
  // so the page's name cell must carry the quotes too.
  for (char c = 'A'; c <= 'Z'; ++c) codes[std::string("'") + c + "'"] = static_cast<uint32_t>(c);
  for (char c = '0'; c <= '9'; ++c) codes[std::string("'") + c + "'"] = static_cast<uint32_t>(c);
  return codes;
}

#undef KF_VK

// One line per fault, naming the page line, so that a failure says which row
// drifted and how.
std::vector<std::string> CheckRows(const std::vector<KeyCodeRow>& rows) {
  const std::map<std::string, uint32_t> codes = WindowsCodes();
  std::vector<std::string> problems;
  std::set<std::string> keys, names;
  for (const KeyCodeRow& row : rows) {
    const std::string at = "line " + std::to_string(row.Line) + " (" + row.Key + "): ";
    // A row with the wrong number of cells gets this one problem and no other. Its key and name
    // are not recorded either, so they cannot make a later row count as a duplicate.
    if (row.CellCount != 5) {
      problems.push_back(at + "row has " + std::to_string(row.CellCount) + " cells, not 5");
      continue;
    }
    uint32_t decimal = 0, hexadecimal = 0;
    // The two results guard the comparisons below, so a cell that cannot be read is reported once
    // and its placeholder 0 is never compared with anything.
    const bool decimalRead = ReadDecimalCode(row.Decimal, decimal);
    const bool hexadecimalRead = ReadHexadecimalCode(row.Hexadecimal, hexadecimal);
    if (!decimalRead) problems.push_back(at + "decimal '" + row.Decimal + "' is no decimal code");
    if (!hexadecimalRead)
      problems.push_back(at + "hexadecimal '" + row.Hexadecimal + "' is no 0x code");
    // The values are compared as numbers, not as text: 38 beside 0x27 is reported because 0x27 is
    // 39.
    if (decimalRead && hexadecimalRead && decimal != hexadecimal)
      problems.push_back(at + "decimal " + row.Decimal + " and hexadecimal " + row.Hexadecimal +
                         " differ");
    const auto known = codes.find(row.Name);
    if (known == codes.end()) {
      problems.push_back(at + "'" + row.Name + "' is no key the test knows");
    } else if (decimalRead && decimal != known->second) {
      problems.push_back(at + row.Name + " is " + std::to_string(known->second) +
                         " in the Windows headers, the page says " + row.Decimal);
    }
    // insert gives false in second when the value is already in the set, so the first row passes
    // and each repeat is reported at its own line.
    if (!keys.insert(row.Key).second) problems.push_back(at + "key listed twice");
    // An empty name has already been reported as an unknown key, so several of them are not also
    // called duplicates.
    if (!row.Name.empty() && !names.insert(row.Name).second)
      problems.push_back(at + row.Name + " listed twice");
  }
  return problems;
}

// An empty list gives an empty string. Comparing the result with "" thus makes a failing test
// print every problem at once.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Sends a page held in a string through the same reader that SetUp uses for the real file.
std::vector<KeyCodeRow> RowsOf(const std::string& page) {
  std::istringstream stream(page);
  return ReadKeyCodeRows(stream);
}

class KeyCodesPage : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test judges rows from a page that
  // was not opened.
  void SetUp() override {
    std::ifstream page(ProjectFile("docs/key-codes.md"));
    ASSERT_TRUE(page) << "cannot open " << ProjectFile("docs/key-codes.md");
    Rows = ReadKeyCodeRows(page);
  }
  std::vector<KeyCodeRow> Rows;
};

TEST_F(KeyCodesPage, EveryRowMatchesTheWindowsHeaders) {
  // Without rows CheckRows finds no problems, and the next expectation would pass on an empty
  // page.
  ASSERT_FALSE(Rows.empty());
  EXPECT_EQ(Joined(CheckRows(Rows)), "");
}

TEST_F(KeyCodesPage, ListsEveryKeyPlayersUse) {
  std::set<std::string> listed;
  for (const KeyCodeRow& row : Rows) listed.insert(row.Name);
  std::vector<std::string> missing;
  for (const auto& code : WindowsCodes())
    if (!listed.count(code.first)) missing.push_back(code.first);
  EXPECT_EQ(Joined(missing), "");
}

// The check must notice a page that drifts from the headers, in whichever
// cell the drift happens.
struct DriftCase {
  // Also becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* Name;
  const char* Page;
  const char* Expected;  // part of the one problem reported
};

// GoogleTest finds this overload through the namespace of DriftCase and shows the case by its name
// in failure messages.
void PrintTo(const DriftCase& c, std::ostream* os) { *os << c.Name; }

// Each page holds exactly one fault, because the test demands exactly one problem. In the last
// case the two rows share the key Tab but have different, correct names and codes, so only the
// repeated key is reported.
const DriftCase DriftCases[] = {
    {"WrongInBothColumns", "| F1 | VK_F1 | 113 | 0x71 | KEY_F1 |", "VK_F1 is 112 in the Windows headers"},
    {"DecimalDiffersFromHexadecimal", "| Up arrow | VK_UP | 38 | 0x27 | KEY_UP |",
     "decimal 38 and hexadecimal 0x27 differ"},
    {"LetterWithTheWrongCode", "| Q | 'Q' | 80 | 0x50 | KEY_Q |", "'Q' is 81 in the Windows headers"},
    {"NameThatIsNoKey", "| Alt | VK_ALT | 18 | 0x12 | KEY_LEFTALT |", "'VK_ALT' is no key the test knows"},
    {"DecimalThatIsNoNumber", "| Tab | VK_TAB | nine | 0x09 | KEY_TAB |", "decimal 'nine' is no decimal code"},
    {"HexadecimalWithoutPrefix", "| Tab | VK_TAB | 9 | 09 | KEY_TAB |", "hexadecimal '09' is no 0x code"},
    {"RowWithACellMissing", "| Tab | VK_TAB | 9 | 0x09 |", "row has 4 cells, not 5"},
    {"KeyListedTwice", "| Tab | VK_TAB | 9 | 0x09 | KEY_TAB |\n| Tab | VK_ESCAPE | 27 | 0x1B | KEY_ESC |",
     "key listed twice"},
};

class KeyCodesPageDrift : public ::testing::TestWithParam<DriftCase> {};

TEST_P(KeyCodesPageDrift, IsReported) {
  const DriftCase& c = GetParam();
  const std::string page = std::string("| Key | Windows name | Decimal | Hexadecimal | Linux code |\n"
                                       "|---|---|---:|---:|---|\n") + c.Page + "\n";
  const std::vector<std::string> problems = CheckRows(RowsOf(page));
  // This must be fatal: the next line reads problems[0], which does not exist when the list is
  // empty.
  ASSERT_EQ(problems.size(), 1u) << Joined(problems);
  EXPECT_NE(problems[0].find(c.Expected), std::string::npos) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(Rows, KeyCodesPageDrift, ::testing::ValuesIn(DriftCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(KeyCodesPageCheck, AcceptsARightRowAndSkipsHeadersAndProse) {
  const std::string page =
      "Some prose | with a bar.\n"
      "| Key | Windows name | Decimal | Hexadecimal | Linux code |\n"
      "|---|---|---:|---:|---|\n"
      "| Keypad 8 | VK_NUMPAD8 | 104 | 0x68 | KEY_KP8 |\n";
  const std::vector<KeyCodeRow> rows = RowsOf(page);
  ASSERT_EQ(rows.size(), 1u);
  // Line counts from 1 over the whole text, skipped lines included: prose is 1, the header 2, the
  // separator 3 and the row 4.
  EXPECT_EQ(rows[0].Line, 4);
  EXPECT_EQ(rows[0].Key, "Keypad 8");
  EXPECT_EQ(Joined(CheckRows(rows)), "");
}

}  // namespace
