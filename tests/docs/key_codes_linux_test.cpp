// Holds the "Linux code" column of docs/key-codes.md to the kernel's header
// and to the Linux program's key table: a player who reads a key's Linux
// name on the page must get that key.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "key_code_table.h"
#include "evdev_keys.h"
#include "project_file.h"

namespace {

// KEY_ names and their values as input-event-codes.h defines them; a name
// defined as another name takes that one's value.
std::map<std::string, unsigned> KernelKeyNames(std::istream& header) {
  // An alias is resolved through the names read so far, so it counts only when its target stands
  // on an earlier line. KEY_MIN_INTERESTING, defined as KEY_MUTE, takes 113 that way.
  std::map<std::string, unsigned> names;
  std::string line;
  while (std::getline(header, line)) {
    std::istringstream words(line);
    std::string define, name, value;
    // Reading three words drops a define without a value, such as an include guard, and ignores a
    // remark after the value.
    if (!(words >> define >> name >> value) || define != "#define" || name.rfind("KEY_", 0) != 0) continue;
    if (names.count(value)) {
      names[name] = names[value];
    } else if (!value.empty() && std::isdigit(static_cast<unsigned char>(value[0]))) {
      // Base 0 reads decimal and 0x values alike: 0x160 becomes 352. A value that starts with a
      // bracket, as in (KEY_MAX+1), never gets here.
      names[name] = static_cast<unsigned>(std::stoul(value, nullptr, 0));
    }
  }
  return names;
}

// Splits a cell at its commas: "KEY_A, KEY_B" gives two trimmed names in page order, an empty cell
// gives none.
std::vector<std::string> Split(const std::string& cell) {
  std::vector<std::string> names;
  std::istringstream parts(cell);
  std::string name;
  while (std::getline(parts, name, ',')) names.push_back(key_code_table_detail::Trimmed(name));
  return names;
}

// Looks kernel keys up both ways: by name to check the page, by value to word the messages.
class KernelNames {
 public:
  explicit KernelNames(std::map<std::string, unsigned> names) : names_(std::move(names)) {
    // The map runs in alphabetical order and emplace keeps the entry already there, so the first
    // of several names for one value stays.
    for (const auto& entry : names_) byValue_.emplace(entry.second, entry.first);
  }
  bool Has(const std::string& name) const { return names_.count(name) != 0; }
  // Throws for an unknown name, so callers ask Has first.
  unsigned ValueOf(const std::string& name) const { return names_.at(name); }
  // A name for messages: the first in order of the alphabet.
  std::string NameOf(unsigned value) const {
    const auto found = byValue_.find(value);
    return found == byValue_.end() ? std::to_string(value) : found->second;
  }

 private:
  std::map<std::string, unsigned> names_;
  std::map<unsigned, std::string> byValue_;
};

// One line per fault, naming the page line.
std::vector<std::string> CheckLinuxColumn(const std::vector<KeyCodeRow>& rows, const KernelNames& kernel) {
  std::vector<std::string> problems;
  for (const KeyCodeRow& row : rows) {
    const std::string at = "line " + std::to_string(row.Line) + " (" + row.Key + "): ";
    uint32_t code = 0;
    if (row.CellCount != 5 || !ReadDecimalCode(row.Decimal, code)) continue;  // the Windows check reports these
    std::vector<unsigned> listed;
    for (const std::string& name : Split(row.Linux)) {
      if (!kernel.Has(name)) {
        problems.push_back(at + "'" + name + "' is not in input-event-codes.h");
        continue;
      }
      listed.push_back(kernel.ValueOf(name));
    }
    // A name the kernel lacks ends the row's check here. Otherwise KEY_AA, leaving the list empty,
    // would also be reported as the wrong key sent.
    if (listed.size() != Split(row.Linux).size()) continue;
    const EvdevKey* sent = SentEvdevKey(code);
    if (sent == nullptr) {
      problems.push_back(at + "the program sends no key for " + row.Decimal);
      continue;
    }
    // Order matters for the first name only: it must be the key the program sends. With
    // KEY_RIGHTSHIFT (54) before KEY_LEFTSHIFT (42), the front is 54 while 42 is sent, so the row
    // is reported.
    if (listed.empty() || listed.front() != sent->EvdevCode) {
      problems.push_back(at + "the program sends " + kernel.NameOf(sent->EvdevCode) + " for " + row.Decimal +
                         ", the page names " + row.Linux);
      continue;
    }
    // The other keys that are read as this code. The sent key is left out because the first name
    // already stands for it.
    std::set<unsigned> reporting;
    for (const EvdevKey& tableRow : EvdevKeys())
      if (tableRow.Use != KeyUse::SentOnly && tableRow.VirtualKey == code && tableRow.EvdevCode != sent->EvdevCode)
        reporting.insert(tableRow.EvdevCode);
    // The list has a first name by now, so begin() + 1 is valid. As a set, the remaining names may
    // come in any order.
    const std::set<unsigned> others(listed.begin() + 1, listed.end());
    for (const unsigned key : reporting)
      if (!others.count(key)) problems.push_back(at + kernel.NameOf(key) + " reports " + row.Decimal + " but is not listed");
    for (const unsigned key : others)
      if (!reporting.count(key)) problems.push_back(at + kernel.NameOf(key) + " does not report " + row.Decimal);
  }
  return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// EXPECT, not ASSERT, because ASSERT returns without a value and this function must return one. If
// the header can't be opened, the names are empty and every listed key is then reported as
// unknown.
KernelNames ReadKernelNames() {
  std::ifstream header("/usr/include/linux/input-event-codes.h");
  EXPECT_TRUE(header) << "cannot open /usr/include/linux/input-event-codes.h";
  return KernelNames(KernelKeyNames(header));
}

TEST(KeyCodesPageLinux, EveryRowNamesTheKeysOfTheProgramsTable) {
  std::ifstream page(ProjectFile("docs/key-codes.md"));
  ASSERT_TRUE(page) << "cannot open " << ProjectFile("docs/key-codes.md");
  const std::vector<KeyCodeRow> rows = ReadKeyCodeRows(page);
  // Without rows the column check would find no problems and pass.
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(Joined(CheckLinuxColumn(rows, ReadKernelNames())), "");

  // Every code the program can send has its row: the page is the players'
  // only list of them.
  std::set<uint32_t> onPage;
  for (const KeyCodeRow& row : rows) {
    uint32_t code = 0;
    if (ReadDecimalCode(row.Decimal, code)) onPage.insert(code);
  }
  for (const EvdevKey& row : EvdevKeys())
    EXPECT_TRUE(onPage.count(row.VirtualKey)) << "virtual key " << row.VirtualKey << " is not on the page";
}

struct DriftCase {
  const char* Name;
  const char* Row;
  const char* Expected;  // part of the one problem reported
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const DriftCase& c, std::ostream* os) { *os << c.Name; }

// Each row carries a single fault, since the test accepts exactly one problem per row.
const DriftCase DriftCases[] = {
    {"KeyNotInTheHeader", "| A | 'A' | 65 | 0x41 | KEY_AA |", "'KEY_AA' is not in input-event-codes.h"},
    {"OtherKeySentFirst", "| Shift | VK_SHIFT | 16 | 0x10 | KEY_RIGHTSHIFT, KEY_LEFTSHIFT |",
     "the program sends KEY_LEFTSHIFT for 16"},
    {"KeyThatReportsTheCodeMissing", "| RETURN | VK_RETURN | 13 | 0x0D | KEY_ENTER |",
     "KEY_KPENTER reports 13 but is not listed"},
    {"KeyThatDoesNotReportTheCode", "| A | 'A' | 65 | 0x41 | KEY_A, KEY_B |", "KEY_B does not report 65"},
    {"CodeTheProgramCannotSend", "| Windows key | VK_LWIN | 91 | 0x5B | KEY_LEFTMETA |",
     "the program sends no key for 91"},
    {"EmptyCell", "| Tab | VK_TAB | 9 | 0x09 |  |", "the program sends KEY_TAB for 9"},
};

class KeyCodesPageLinuxDrift : public ::testing::TestWithParam<DriftCase> {};

TEST_P(KeyCodesPageLinuxDrift, IsReported) {
  const DriftCase& c = GetParam();
  std::istringstream page(std::string("| Key | Windows name | Decimal | Hexadecimal | Linux code |\n"
                                      "|---|---|---:|---:|---|\n") + c.Row + "\n");
  const std::vector<std::string> problems = CheckLinuxColumn(ReadKeyCodeRows(page), ReadKernelNames());
  // Must stop the test on a mismatch, as the next line reads the first problem.
  ASSERT_EQ(problems.size(), 1u) << Joined(problems);
  EXPECT_NE(problems[0].find(c.Expected), std::string::npos) << problems[0];
}

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rows, KeyCodesPageLinuxDrift, ::testing::ValuesIn(DriftCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
