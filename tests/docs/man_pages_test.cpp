// The manual pages that the Debian package installs, held to the program:
// keyforker(1) has every option that --help lists, and keyforker.ini(5)
// every pad control, key codes that are the program's own, and examples
// that read without a finding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "key_names.h"
#include "linux_settings_program.h"
#include "pad_control.h"
#include "pad_control_names.h"
#include "program_options.h"
#include "project_file.h"
#include "settings_review.h"

namespace {

std::string ReadProjectFile(const std::string& relative) {
  std::ifstream file(ProjectFile(relative), std::ios::binary);
  EXPECT_TRUE(file) << relative;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The page's text as it reads, for the escapes the pages use.
std::string Unescaped(std::string text) {
  const std::pair<const char*, const char*> escapes[] = {
      {"\\-", "-"}, {"\\&", ""}, {"\\e", "\\"}, {"\\(ga", "`"}, {"\\(aq", "'"}, {"\\fB", ""}, {"\\fI", ""},
      {"\\fP", ""}, {"\\fR", ""}};
  for (const auto& [escape, plain] : escapes) {
    for (std::size_t at = text.find(escape); at != std::string::npos; at = text.find(escape, at + 1))
      text.replace(at, std::string(escape).size(), plain);
  }
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether the page names an option as a word of its own: "--grab" is not
// "--grabbing", and "--" is not the start of "--check".
bool Names(const std::string& page, const std::string& option) {
  for (std::size_t at = page.find(option); at != std::string::npos; at = page.find(option, at + 1)) {
    const std::size_t end = at + option.size();
    const bool startsWord = at == 0 || page[at - 1] != '-';
    const bool endsWord = end == page.size() || !(std::isalnum(static_cast<unsigned char>(page[end])) || page[end] == '-');
    if (startsWord && endsWord) return true;
  }
  return false;
}

TEST(ManPages, KeyforkerOneHasEveryOptionOfTheHelp) {
  const std::string page = Unescaped(ReadProjectFile("dist/debian/keyforker.1"));
  // The option lines of --help: "  -c, --check=FILE  ...", "      --grab ...".
  const std::regex optionLine(R"(^ {2,6}((-[A-Za-z]), )?(--[a-z-]*)(=[A-Z]+)?( |$))");
  std::vector<std::string> options;
  for (const std::string& line : Lines(HelpText())) {
    std::smatch match;
    if (!std::regex_search(line, match, optionLine)) continue;
    if (match[2].matched) options.push_back(match[2]);
    options.push_back(match[3]);
  }
  for (const char* known : {"--check", "-c", "--grab", "--help", "-h", "--version", "-V", "--"})
    EXPECT_NE(std::find(options.begin(), options.end(), known), options.end()) << known << " not read from --help";
  const std::size_t optionsPart = page.find(".SH OPTIONS");
  ASSERT_NE(optionsPart, std::string::npos);
  const std::string described = page.substr(optionsPart, page.find(".SH ", optionsPart + 1) - optionsPart);
  for (const std::string& option : options) EXPECT_TRUE(Names(described, option)) << option << " is not in OPTIONS";
}

TEST(ManPages, KeyforkerIniFiveNamesEveryPadControl) {
  const std::string page = Unescaped(ReadProjectFile("dist/debian/keyforker.ini.5"));
  const std::size_t controls = page.find("is one of these names");
  ASSERT_NE(controls, std::string::npos);
  const std::string listed = page.substr(controls, page.find(".PP", controls) - controls);
  for (std::size_t i = 0; i < PadControlCount; ++i) {
    const std::string name = PadControlName(static_cast<PadControl>(i));
    if (name.empty()) continue;
    EXPECT_TRUE(std::regex_search(listed, std::regex("[ \"]" + name + "[ \"\n]"))) << name;
  }
}

// Each row of the key-code table, "A to Z  65 to 90  0x41 to 0x5A" or
// "Tab  9  0x09", names the program's keys by their codes, and every key
// with a name is in a row.
TEST(ManPages, KeyforkerIniFiveKeyCodesAreTheProgramsOwn) {
  const std::string page = Unescaped(ReadProjectFile("dist/debian/keyforker.ini.5"));
  const std::size_t start = page.find(".SH KEY CODES");
  ASSERT_NE(start, std::string::npos);
  const std::size_t table = page.find("Key\tDecimal\tHexadecimal\n", start);
  const std::size_t end = page.find(".TE", table);
  ASSERT_NE(table, std::string::npos);
  std::set<uint16_t> covered;
  for (const std::string& row : Lines(page.substr(table, end - table))) {
    if (row.rfind("Key\t", 0) == 0) continue;
    SCOPED_TRACE(row);
    std::vector<std::string> cells;
    std::istringstream in(row);
    for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 3u);
    const auto range = [](const std::string& cell) {
      const std::size_t to = cell.find(" to ");
      return to == std::string::npos ? std::pair{cell, cell} : std::pair{cell.substr(0, to), cell.substr(to + 4)};
    };
    const auto [firstName, lastName] = range(cells[0]);
    const auto [firstCode, lastCode] = range(cells[1]);
    const auto [firstHex, lastHex] = range(cells[2]);
    const auto first = static_cast<uint16_t>(std::stoi(firstCode)), last = static_cast<uint16_t>(std::stoi(lastCode));
    EXPECT_EQ(std::stoi(firstHex, nullptr, 16), first);
    EXPECT_EQ(std::stoi(lastHex, nullptr, 16), last);
    ASSERT_NE(KeyNameOf(first), nullptr);
    ASSERT_NE(KeyNameOf(last), nullptr);
    EXPECT_EQ(KeyNameOf(first), firstName);
    EXPECT_EQ(KeyNameOf(last), lastName);
    for (uint16_t code = first; code <= last; ++code) {
      EXPECT_NE(KeyNameOf(code), nullptr) << "a range over a code without a key: " << code;
      covered.insert(code);
    }
  }
  for (unsigned value = 1; value <= 0xFF; ++value) {
    const auto code = static_cast<uint16_t>(value);
    if (KeyNameOf(code) != nullptr) {
      EXPECT_EQ(covered.count(code), 1u) << DescribeKey(code);
    }
  }
}

// The examples are what a reader copies: every line of them reads as the
// page says, for the Linux program.
TEST(ManPages, KeyforkerIniFiveExamplesReadWithoutAFinding) {
  const std::string page = Unescaped(ReadProjectFile("dist/debian/keyforker.ini.5"));
  const std::size_t examples = page.find(".SH EXAMPLES");
  ASSERT_NE(examples, std::string::npos);
  int blocks = 0;
  for (std::size_t at = page.find(".nf\n", examples); at != std::string::npos; at = page.find(".nf\n", at + 1)) {
    const std::size_t end = page.find(".fi\n", at);
    std::string block;
    for (const std::string& line : Lines(page.substr(at, end - at)))
      if (line.empty() || line[0] != '.') block += line + "\n";
    SCOPED_TRACE(block);
    ++blocks;
    for (const SettingsFinding& finding : ReviewSettings(block, LinuxSettingsProgram()))
      ADD_FAILURE() << "line " << finding.Line << ": " << finding.Message;
  }
  EXPECT_GT(blocks, 0);
}

}  // namespace
