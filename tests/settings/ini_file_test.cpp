/*
 * Feeds IniFile text built in memory and compares its lookups, key lists, section listings and
 * line numbers with expected ones. The shared table from IniCases drives three tests: one holds
 * the answers to the table, the other two hold two ways of asking to each other, so that they
 * cannot drift apart. The remaining tests carry their own text for entry limits, UTF-16 input,
 * very large files and line numbering. The small helpers turn results into owned strings or plain
 * numbers that compare and print easily.
 */
#include "ini_file.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ini_cases.h"

namespace {

std::vector<std::string> Rendered(const std::vector<IniEntry>& entries) {
  std::vector<std::string> out;
  for (const IniEntry& e : entries) out.push_back(std::string(e.Key) + "=" + std::string(e.Value));
  return out;
}

std::vector<std::string> Strings(const std::vector<std::string_view>& views) {
  return std::vector<std::string>(views.begin(), views.end());
}

// Keeps a missing value apart from an empty one: nullopt stays nullopt, while an empty view
// becomes an empty string.
std::optional<std::string> Owned(std::optional<std::string_view> v) {
  return v ? std::optional<std::string>(std::string(*v)) : std::nullopt;
}

TEST(IniFile, AnswersAsTheProfileFunctionsDo) {
  for (const IniCase& c : IniCases()) {
    SCOPED_TRACE(c.Rule);
    const IniFile ini(c.Contents);
    for (const auto& [key, value] : c.Values) {
      EXPECT_EQ(Owned(ini.Value(c.Section, key)), value) << "key \"" << key << '"';
    }
    EXPECT_EQ(Strings(ini.KeyNames(c.Section)), c.Keys);
  }
}

// A section's values are its keys, each with the value its name looks up.
TEST(IniFile, SectionValuesAreTheKeysWithTheirLookedUpValues) {
  // "A=2" is listed as "A=1" because lookup ignores case and stops at the first match, "a=1". In
  // the same way "k=5" makes k a key, but its name is first met on the bare line "k", so its value
  // is empty. The comment and "lonely" give no entry at all.
  const IniFile ini("[s]\na=1\n;c=0\nlonely\nq=\"3\"\nA=2\nd=4\nk\nk=5\n");
  EXPECT_EQ(Rendered(ini.SectionValues("s", SIZE_MAX)),
            (std::vector<std::string>{"a=1", "q=3", "A=1", "d=4", "k="}));
  // The limit counts entries, not lines: the comment and "lonely" lie between a and q and use up
  // none of it.
  EXPECT_EQ(Rendered(ini.SectionValues("s", 2)), (std::vector<std::string>{"a=1", "q=3"}));
  EXPECT_TRUE(ini.SectionValues("s", 0).empty());
  EXPECT_TRUE(ini.SectionValues("t", SIZE_MAX).empty());
}

TEST(IniFile, OddByteAtTheEndOfAUtf16FileIsIgnored) {
  // The lone "2" is half a UTF-16 unit, so the value must stay "1".
  const IniFile ini(Utf16("[s]\na=1", false) + "2");
  EXPECT_EQ(Owned(ini.Value("s", "a")), "1");
}

// Files far beyond what a settings file holds must neither crash nor hang.
TEST(IniFile, MultiMegabyteLineIsReadWhole) {
  const std::string value(8 << 20, '7');
  const IniFile ini("[s]\nk=" + value + "\nz=1\n");
  // The view is read while ini is still in scope. Comparing sizes keeps eight million digits out
  // of a failure message.
  const std::optional<std::string_view> read = ini.Value("s", "k");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->size(), value.size());
  EXPECT_EQ(Owned(ini.Value("s", "z")), "1");
}

TEST(IniFile, HundredThousandEntrySectionIsListedAndSearched) {
  std::string contents = "[s]\n";
  constexpr int Entries = 100000;
  for (int i = 0; i < Entries; ++i) contents += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  contents += "[t]\nlast=1\n";
  const IniFile ini(std::move(contents));
  EXPECT_EQ(ini.KeyNames("s").size(), static_cast<std::size_t>(Entries));
  EXPECT_EQ(ini.SectionValues("s", 32).size(), 32u);
  // This key is the last of its section, so the answer lies behind 99,999 others.
  EXPECT_EQ(Owned(ini.Value("s", "k99999")), "99999");
  EXPECT_EQ(Owned(ini.Value("t", "last")), "1");
}

TEST(IniFile, ManyEmptyLinesAndSectionHeadersAreCheap) {
  std::string contents(4 << 20, '\n');
  for (int i = 0; i < 100000; ++i) contents += "[x" + std::to_string(i) + "]\n";
  // The only section asked for comes last, behind 4,194,304 blank lines and 100,000 headers
  // without entries.
  contents += "[s]\na=1\n";
  const IniFile ini(std::move(contents));
  EXPECT_EQ(Owned(ini.Value("s", "a")), "1");
}

}  // namespace

namespace {

std::vector<int> LinesOf(const std::vector<IniKeyLine>& lines) {
  std::vector<int> numbers;
  for (const IniKeyLine& line : lines) numbers.push_back(line.Line);
  return numbers;
}

// Tools that point at a line must see the lines that the answers come from:
// the key lines are those of the key list, one for one.
TEST(IniFile, KeyLinesAreTheLinesOfTheKeyList) {
  for (const IniCase& c : IniCases()) {
    SCOPED_TRACE(c.Rule);
    const IniFile ini(c.Contents);
    std::vector<std::string> names;
    for (const IniKeyLine& line : ini.KeyLines(c.Section)) names.push_back(std::string(line.Key));
    EXPECT_EQ(names, Strings(ini.KeyNames(c.Section)));
    for (const auto& [key, value] : c.Values) {
      const std::optional<IniKeyLine> line = ini.KeyLine(c.Section, key);
      // A key line can be found and still have no '='. Both that and no line at all must go with a
      // lookup that gives nothing.
      EXPECT_EQ(line.has_value() && line->HasValue, value.has_value()) << "key \"" << key << '"';
    }
  }
}

// The one-pass answers for a whole section are those of one lookup per key.
TEST(IniFile, KeyValuesAreTheLookupsOfEveryKey) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const IniCase& c : IniCases()) files.emplace_back(c.Contents, c.Section);
  // Adds names on which a single pass and a lookup per key could disagree: a letter outside ASCII
  // next to '?', that letter repeated, and "k" followed by a space and a NUL before "K".
  files.emplace_back(Utf16("[s]\r\n", false) + Utf16Units({0x0627, '=', '1', '\r', '\n', '?', '=', '2', '\r', '\n'}) +
                         Utf16Units({0x0627, '=', '3', '\r', '\n', 'k', ' ', '\0', '=', '4', '\r', '\n', 'K', '=', '5'}),
                     "s");
  for (const auto& [contents, section] : files) {
    SCOPED_TRACE(contents.substr(0, 100));
    const IniFile ini(contents);
    for (const IniKeyValue& key : ini.KeyValues(section)) {
      SCOPED_TRACE(std::string(key.Key.Key));
      EXPECT_EQ(std::string(key.Value), std::string(ini.Value(section, key.Key.Key).value_or("")));
      const std::optional<IniKeyLine> line = ini.KeyLine(section, key.Key.Key);
      // Must be an ASSERT: it ends the test before ValueLine is dereferenced below while empty.
      ASSERT_EQ(key.ValueLine.has_value(), line.has_value());
      if (line) {
        EXPECT_EQ(key.ValueLine->Line, line->Line);
      }
    }
  }
}

struct LineCase {
  const char* Rule;
  std::string Contents;
  std::vector<int> SectionLines, KeyLines, Headers;
};

TEST(IniFile, TellsTheLineOfEverySectionHeaderAndKey) {
  const LineCase cases[] = {
      {"LF, CR LF and a CR alone each end one line; blank lines count",
       "[s]\r\na=1\r\n\r\nb=2\rc\n\n\rd=4", {2, 4, 5, 8}, {2, 4, 8}, {1}},
      {"comments and lines without '=' are section lines, not keys", "x=0\n[s]\n;c=1\nk\nv=2\n[t]\nw=3\n",
       {3, 4, 5}, {5}, {2}},
      {"a line with nothing before '=' right after another is dropped: a section line, no key",
       "[s]\nb=0\n=5\n=6\na=1\n", {2, 3, 4, 5}, {2, 3, 5}, {1}},
      {"a first key without name empties the key list", "[s]\n=5\na=1\n", {2, 3}, {}, {1}},
      {"only the first section of the name is read", "[s]\na=1\n[S]\nb=2\n", {2}, {2}, {1, 3}},
      {"UTF-16 lines", Utf16("[s]\r\n\r\na=1\r\nb=2", false), {3, 4}, {3, 4}, {1}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.Rule);
    const IniFile ini(c.Contents);
    EXPECT_EQ(LinesOf(ini.SectionLines("s")), c.SectionLines);
    EXPECT_EQ(LinesOf(ini.KeyLines("s")), c.KeyLines);
    EXPECT_EQ(ini.SectionHeaderLines("s"), c.Headers);
  }
  std::vector<bool> dropped;
  // Of a run of nameless lines only the first is kept: "=5" stays, "=6" and "=7" are dropped.
  // "a=1" ends the run, so "=8" is kept again.
  for (const IniKeyLine& line : IniFile("[s]\n=5\n=6\n=7\na=1\n=8\n").SectionLines("s")) dropped.push_back(line.Dropped);
  EXPECT_EQ(dropped, (std::vector<bool>{false, true, true, false, false}));

  // "[S ]" counts as a header of "s", since the space is trimmed and case ignored; the header list
  // keeps the capital.
  const IniFile ini("x=0\n[s]\n[t]\n[S ]\n");
  EXPECT_EQ(ini.SectionHeaderLines("s"), (std::vector<int>{2, 4}));
  std::vector<std::pair<int, std::string_view>> headers;
  for (const IniSectionHeader& header : ini.SectionHeaders()) headers.emplace_back(header.Line, header.Name);
  EXPECT_EQ(headers, (std::vector<std::pair<int, std::string_view>>{{2, "s"}, {3, "t"}, {4, "S"}}));
}

}  // namespace
