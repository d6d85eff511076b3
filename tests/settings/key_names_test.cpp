// The names the editor and the check show must be the names of the page that
// players read: held to docs/key-codes.md both ways.
#include "key_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>

#include "key_code_table.h"
#include "project_file.h"

namespace {

// Maps each code on the page to its key name. Failures here do not stop the reading, so the caller
// checks the size of the map.
std::map<uint16_t, std::string> PageNames() {
  std::ifstream page(ProjectFile("docs/key-codes.md"));
  EXPECT_TRUE(page) << "cannot open docs/key-codes.md";
  std::map<uint16_t, std::string> names;
  for (const KeyCodeRow& row : ReadKeyCodeRows(page)) {
    uint32_t code = 0;
    EXPECT_TRUE(ReadDecimalCode(row.Decimal, code)) << "line " << row.Line << ": " << row.Key;
    // emplace refuses a code that is already there, which exposes a page listing it twice.
    EXPECT_TRUE(names.emplace(static_cast<uint16_t>(code), row.Key).second) << "code " << code << " twice";
  }
  return names;
}

TEST(KeyNames, AreThoseOfTheKeyCodePageBothWays) {
  const std::map<uint16_t, std::string> page = PageNames();
  ASSERT_GT(page.size(), 100u);
  // The counter is wider than the codes: a uint16_t would wrap from 0xFFFF to 0 and the loop would
  // never end.
  for (uint32_t code = 0; code <= 0xFFFF; ++code) {
    const char* name = KeyNameOf(static_cast<uint16_t>(code));
    const auto row = page.find(static_cast<uint16_t>(code));
    if (row == page.end()) {
      EXPECT_EQ(name, nullptr) << "code " << code << " has a name the page lacks: " << name;
    } else {
      // Stops before the comparison below, which must not build on a null name.
      ASSERT_NE(name, nullptr) << "no name for code " << code << ", the page's " << row->second;
      EXPECT_EQ(name, row->second) << "code " << code;
    }
  }
}

// A code without a name gives the codes alone. The hex form has at least two digits, so 9 shows as
// 0x09.
TEST(KeyNames, DescribeKeyGivesNameAndBothCodes) {
  const struct {
    uint16_t Code;
    const char* Text;
  } cases[] = {
      {87, "W (87, 0x57)"},
      {104, "Keypad 8 (104, 0x68)"},
      {9, "Tab (9, 0x09)"},
      {220, "\\ (backslash) (220, 0xDC)"},
      {0, "(0, 0x00)"},
      {255, "(255, 0xFF)"},
      {0xFFBF, "(65471, 0xFFBF)"},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeKey(c.Code), c.Text);
}

}  // namespace
