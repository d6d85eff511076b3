#include "located_settings_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linux_settings_program.h"
#include "load_settings.h"
#include "settings_recorders.h"

namespace {

std::vector<std::string> Written;
void Record(const std::string& line) { Written.push_back(line); }

// The lines a start with this settings text writes, and whether it ends.
std::vector<std::string> ReportLines(const std::string& text, bool* endRequested = nullptr) {
  Written.clear();
  MemorySettingsFile file(text);
  LocatedSettingsReport report("/p/keyforker.ini", Record);
  LoadSettings(file, report, LinuxSettingsProgram());
  report.WriteLines();
  if (endRequested != nullptr) *endRequested = report.EndRequested();
  return Written;
}

struct PlaceCase {
  std::string Name;
  std::string Text;
  std::vector<std::string> Lines;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.Name; }

const std::string At = "keyforker: /p/keyforker.ini: ";

std::string Repeated(const std::string& line, int times) {
  std::string lines;
  for (int i = 0; i < times; ++i) lines += line + "\n";
  return lines;
}

const std::vector<PlaceCase> PlaceCases = {
    {"KeyAndValueOfOneEntry", "[player1]\nA=B\n",
     {At + "[player1] A=B: Cant convert this number: A", At + "[player1] A=B: Cant convert this number: B"}},
    {"InTheOrderTheReaderReports", "[player2]\n65=zz\n[player1]\nq=66\n66=0x42\n",
     {At + "[player1] q=66: Cant convert this number: q", At + "[player2] 65=zz: Cant convert this number: zz"}},
    {"EmptyValue", "[player1]\n65=\n", {At + "[player1] 65=: Cant convert this number: "}},
    // Only the first 16 characters of a value are read; the place shows the
    // whole value, the message what was refused.
    {"LongValue", "[player1]\n65=0x41 and then some more\n",
     {At + "[player1] 65=0x41 and then some more: Cant convert this number: 0x41 and then so"}},
    // Entries beyond the 32 slots are never read, so never reported.
    {"BeyondTheLastSlot",
     "[player1]\n1=1\n2=1\n3=1\n4=1\n5=1\n6=1\n7=1\n8=1\n9=1\n10=1\n11=1\n12=1\n13=1\n14=1\n15=1\n16=1\n"
     "17=1\n18=1\n19=1\n20=1\n21=1\n22=1\n23=1\n24=1\n25=1\n26=1\n27=1\n28=1\n29=1\n30=1\n31=1\n32=x\n33=y\n",
     {At + "[player1] 32=x: Cant convert this number: x"}},
    // A terminal is told no control characters from the file.
    {"ControlCharactersAreShownEscaped", "[player1]\n65=a\x1b[2Jb\n",
     {At + "[player1] 65=a\\x1B[2Jb: Cant convert this number: a\\x1B[2Jb"}},
    // A line stays a few rows of a terminal, and of the window.
    {"LongTextsAreCut", "[player1]\n" + std::string(10000, 'A') + "=0x42\n[pad1]\n65=" + std::string(10000, 'c') + "\n",
     {At + "[player1] " + std::string(32, 'A') + "... (10,000 characters, cut)=0x42: Cant convert this number: " +
          std::string(32, 'A') + "... (10,000 characters, cut)",
      At + "[pad1] 65=" + std::string(32, 'c') + "... (10,000 characters, cut): no pad control named " +
          std::string(32, 'c') + "... (10,000 characters, cut)"}},
    // A key on many lines reads the value of its first line for each entry:
    // one text refused alike many times is one line, with the count.
    {"OneTextRefusedForManyEntries", "[player1]\n" + Repeated("0x41=zz", 32),
     {At + "[player1] 0x41=zz: Cant convert this number: zz (32 times)"}},
    {"ARepeatedKeyReadsItsFirstValue", "[player1]\n0x41=yy\n66=q\n0x41=zz\n[pad1]\nW=a\nW=b\n",
     {At + "[player1] 0x41=yy: Cant convert this number: yy (2 times)",
      At + "[player1] 66=q: Cant convert this number: q", At + "[pad1] W=a: Cant convert this number: W (2 times)"}},
    // The key and the value of one entry, each refused.
    {"OneEntryRefusedTwice", "[player1]\nzz=zz\n", {At + "[player1] zz=zz: Cant convert this number: zz (2 times)"}},
    {"ThePlaceTellsEntriesApart", "[player1]\n0x41=zz\n0x42=zz\n[player2]\n0x41=zz\n",
     {At + "[player1] 0x41=zz: Cant convert this number: zz", At + "[player1] 0x42=zz: Cant convert this number: zz",
      At + "[player2] 0x41=zz: Cant convert this number: zz"}},
    {"PadControlName", "[pad1]\n87=jump\n[pad2]\nup=a\n",
     {At + "[pad1] 87=jump: no pad control named jump", At + "[pad2] up=a: Cant convert this number: up"}},
    {"PadTablesAfterPlayerTables", "[pad1]\n87=\n[player2]\n65=zz\n",
     {At + "[player2] 65=zz: Cant convert this number: zz", At + "[pad1] 87=: no pad control given"}},
    {"NothingRefused", "[settings]\naskplayer2=maybe\n[player1]\n65=0x42\n", {}},
    // "players" comes first, named as written; the tables of players who do
    // not play are never read, and a refused count reads the first two.
    {"PlayersOutOfRange", "[player3]\n65=zz\n[settings]\nplayers=9\n[player2]\n66=q\n",
     {At + "[settings] players=9: players are 2 to 8", At + "[player2] 66=q: Cant convert this number: q"}},
    {"PlayersNoNumber", "[settings]\nPlayers = \"four\"\n", {At + "[settings] Players=\"four\": players are 2 to 8"}},
    {"TablesOfEveryPlayerWhoPlays", "[settings]\nplayers=4\n[player4]\n65=zz\n[pad4]\n66=jump\n[player5]\n67=zz\n",
     {At + "[player4] 65=zz: Cant convert this number: zz", At + "[pad4] 66=jump: no pad control named jump"}},
};

class RefusedTexts : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(RefusedTexts, AreReportedWithTheirPlace) {
  const PlaceCase& c = GetParam();
  bool endRequested = false;
  EXPECT_EQ(ReportLines(c.Text, &endRequested), c.Lines);
  EXPECT_EQ(endRequested, !c.Lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedTexts, ::testing::ValuesIn(PlaceCases),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
