#include "settings_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ini_cases.h"
#include "ini_file.h"
#include "key_maps.h"
#include "load_settings.h"
#include "project_file.h"
#include "settings_recorders.h"
#include "settings_review.h"

namespace {

struct Slot {
  uint16_t Source;
  uint16_t Target;
  bool operator==(const Slot& o) const { return Source == o.Source && Target == o.Target; }
};

std::ostream& operator<<(std::ostream& os, const Slot& s) { return os << "{" << s.Source << ", " << s.Target << "}"; }

// What the program makes of a file: its own reading, tables and error boxes.
struct ProgramReading {
  bool AskPlayer2 = false;
  std::vector<Slot> Player1, Player2;
  std::vector<std::string> Boxes;  // sorted
};

ProgramReading ReadAsTheProgram(const std::string& bytes) {
  RecordingReport report;
  MemorySettingsFile file(bytes);
  const RoutingSettings settings = LoadSettings(file, report).Routing;
  ProgramReading reading;
  reading.AskPlayer2 = settings.AskPlayer2;
  for (const bool isPlayer1 : {true, false}) {
    const PlayerKeyMap& map = isPlayer1 ? settings.Table(Player::One) : settings.Table(Player::Two);
    for (std::size_t i = 0; i < KeyMapSlots; ++i) {
      (isPlayer1 ? reading.Player1 : reading.Player2).push_back({map.Source[i], map.Target[i]});
    }
  }
  for (const std::string& call : report.Calls) {
    if (call != RecordingReport::EndRequest) reading.Boxes.push_back(call);
  }
  std::sort(reading.Boxes.begin(), reading.Boxes.end());
  return reading;
}

// The table an editor shows, as the program's 32 slots.
std::vector<Slot> SlotsShown(const SettingsDocument& doc, bool isPlayer1) {
  std::vector<Slot> slots(KeyMapSlots, Slot{0, 0});
  const std::vector<SettingsEntry>& entries = doc.Entries(isPlayer1);
  for (std::size_t i = 0; i < entries.size() && i < KeyMapSlots; ++i) slots[i] = {entries[i].Source, entries[i].Target};
  return slots;
}

bool AnyRefusedShown(const SettingsDocument& doc) {
  for (const bool isPlayer1 : {true, false}) {
    const std::vector<SettingsEntry>& entries = doc.Entries(isPlayer1);
    for (std::size_t i = 0; i < entries.size() && i < KeyMapSlots; ++i) {
      if (entries[i].Refused) return true;
    }
  }
  return false;
}

// The heart of the writer: the program reads what is written as exactly
// the table shown.
void ExpectWrittenAsShown(const SettingsDocument& doc) {
  const std::string written = doc.ToBytes();
  const ProgramReading reading = ReadAsTheProgram(written);
  EXPECT_EQ(reading.AskPlayer2, doc.AskPlayer2());
  EXPECT_EQ(reading.Player1, SlotsShown(doc, true)) << written;
  EXPECT_EQ(reading.Player2, SlotsShown(doc, false)) << written;
  EXPECT_EQ(!reading.Boxes.empty(), AnyRefusedShown(doc)) << written;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find("\r\n", begin);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 2;
  }
  return lines;
}

// Whether `wanted` appear among `lines` in this order, each whole.
::testing::AssertionResult HasLinesInOrder(const std::string& text, const std::vector<std::string>& wanted) {
  const std::vector<std::string> lines = Lines(text);
  auto at = lines.begin();
  for (const std::string& line : wanted) {
    at = std::find(at, lines.end(), line);
    if (at == lines.end()) return ::testing::AssertionFailure() << "no line \"" << line << "\" in order in\n" << text;
    ++at;
  }
  return ::testing::AssertionSuccess();
}

// Files with everything the program's reading has to say about them.
std::vector<std::string> OddFiles() {
  std::vector<std::string> files = {
      "",
      ReadWholeFile(ProjectFile("dist/keyforker.ini")),
      ReadWholeFile(ProjectFile("tests/settings/fixtures/two_players.ini")),
      ReadWholeFile(ProjectFile("tests/settings/fixtures/unicode_notepad.ini")),
      "[player1]\n65=66\n0x41=67\n65=68\n0X41=69\n0x0041=70\n",
      "[player1]\nk\n0x41=66\n; c\n0x41\n65=67\n",
      "[player1]\n65=0x42              ; jump\n0x000000000000000041=97\n66=67  \xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9x\n",
      "[player1]\nW=0x57\nx=y\n65=\n0x41=\"66\"\n'67'=1\n[player2]\n66=0x4Z\n",
      "[player1]\n=5\n65=66\n=6\n=7\n67=68\n[player2]\n66=1\n=7\n=8\n",
      "[settings]\naskplayer2=1 ; two\nAskPlayer2=0\n[Player1]\n; W -> A: walk\n87=65\n[player1]\n1=2\n",
      "\xEF\xBB\xBF[player2]\r\n; \xC3\xA9t\xC3\xA9\r\n87=73\r\n[player1]\r\n\xC3\xA9=1\r\n",
      Utf16("[settings]\r\naskplayer2=1\r\n[player1]\r\n87=104\r\n; c\r\n65=\r\n", false) + "z",
      Utf16("[player2]\r\n0x20=0x60\r\n", true),
  };
  std::string many = "[player1]\n";
  for (int i = 0; i < 40; ++i) many += std::to_string(60 + i % 35) + "=" + std::to_string(200 + i) + "\n";
  files.push_back(many);
  for (const IniCase& c : IniCases()) {
    files.push_back(c.Contents);
    files.push_back("[player1]\n" + c.Contents);
    files.push_back("[player2]\n" + c.Contents + "\n[player1]\n" + c.Contents);
  }
  return files;
}

TEST(SettingsDocument, ShowsTheFileAsTheProgramReadsItAndWritesItSoToo) {
  for (const std::string& file : OddFiles()) {
    SCOPED_TRACE(file.substr(0, 300));
    const SettingsDocument doc = SettingsDocument::FromBytes(file);
    const IniFile ini(file);
    EXPECT_EQ(doc.AskPlayer2(), ReadAskPlayer2(ini));
    for (const bool isPlayer1 : {true, false}) {
      const std::vector<SettingsEntry> read = ReadSettingsEntries(ini, isPlayer1 ? Player::One : Player::Two);
      const std::vector<SettingsEntry>& shown = doc.Entries(isPlayer1);
      ASSERT_EQ(shown.size(), read.size());
      for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(shown[i].Source, read[i].Source);
        EXPECT_EQ(shown[i].Target, read[i].Target);
        EXPECT_EQ(shown[i].Refused, read[i].Refused);
        EXPECT_EQ(shown[i].TakesEffect, read[i].TakesEffect);
        EXPECT_EQ(shown[i].Line, read[i].Line);
      }
    }
    EXPECT_FALSE(doc.Modified());
    ExpectWrittenAsShown(doc);
    const ProgramReading before = ReadAsTheProgram(file);
    const ProgramReading after = ReadAsTheProgram(doc.ToBytes());
    EXPECT_EQ(after.Boxes, before.Boxes);
  }
}

// Any edit on any file, many in a row: what is written is what is shown.
TEST(SettingsDocument, EveryEditWritesTheTableShown) {
  std::mt19937 random(20261215);
  auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  // Few codes, so that keys repeat; some that no name or arrival covers.
  const uint16_t codes[] = {0, 65, 66, 0x41, 67, 160, 255, 0x141, 0xFFFF, 104};
  auto code = [&] { return codes[below(std::size(codes))]; };
  const std::vector<std::string> files = OddFiles();
  for (std::size_t f = 0; f < files.size(); f += 3) {
    SCOPED_TRACE(files[f].substr(0, 300));
    SettingsDocument doc = SettingsDocument::FromBytes(files[f]);
    for (int step = 0; step < 60; ++step) {
      const bool isPlayer1 = below(2) == 0;
      const std::size_t count = doc.Entries(isPlayer1).size();
      std::ostringstream edit;
      switch (below(count == 0 ? 2 : 6)) {
        case 0: {
          const uint16_t source = code(), target = code();
          doc.Add(isPlayer1, source, target);
          edit << "Add " << source << " " << target;
          ASSERT_FALSE(doc.Entries(isPlayer1).empty()) << edit.str();
          EXPECT_EQ((Slot{doc.Entries(isPlayer1).back().Source, doc.Entries(isPlayer1).back().Target}),
                    (Slot{source, target})) << edit.str();
          break;
        }
        case 1:
          doc.SetAskPlayer2(below(2) == 0);
          edit << "SetAskPlayer2";
          break;
        case 2: {
          const std::size_t index = below(count);
          const uint16_t source = code(), target = code();
          doc.Change(isPlayer1, index, source, target);
          edit << "Change " << index << " " << source << " " << target;
          EXPECT_EQ((Slot{doc.Entries(isPlayer1)[index].Source, doc.Entries(isPlayer1)[index].Target}),
                    (Slot{source, target})) << edit.str();
          break;
        }
        case 3:
          edit << "Remove " << below(count);
          doc.Remove(isPlayer1, below(count));
          break;
        default: {
          const std::size_t index = below(count);
          const int delta = below(2) == 0 ? -1 : 1;
          edit << "Move " << index << " " << delta;
          doc.Move(isPlayer1, index, delta);
          break;
        }
      }
      SCOPED_TRACE("step " + std::to_string(step) + ": " + edit.str() + (isPlayer1 ? " player 1" : " player 2"));
      ExpectWrittenAsShown(doc);
      if (HasFailure()) return;
    }
  }
}

TEST(SettingsDocument, WritesTheProgramsFormat) {
  SettingsDocument doc = SettingsDocument::FromBytes("");
  doc.SetAskPlayer2(true);
  doc.Add(true, 87, 104);
  doc.Add(true, 0x41, 0xA3);
  doc.Add(false, 87, 73);
  doc.Add(false, 255, 0);
  EXPECT_EQ(doc.ToBytes(),
            "[settings]\r\naskplayer2=1\r\n"
            "\r\n[player1]\r\n; W -> Keypad 8\r\n0x57=0x68\r\n; A -> Right Control\r\n0x41=0xA3\r\n"
            "\r\n[player2]\r\n; W -> I\r\n0x57=0x49\r\n; key 255 -> key 0\r\n0xFF=0x00\r\n");
}

TEST(SettingsDocument, WritesAKeyTypedTwiceUnderTwoNamesSoEachLineKeepsItsValue) {
  // The program looks values up by key name: two lines "0x41" would both
  // read the first one's value.
  SettingsDocument doc = SettingsDocument::FromBytes("[player1]\n65=66\n0x41=67\n");
  doc.Add(true, 0x41, 68);
  EXPECT_TRUE(HasLinesInOrder(doc.ToBytes(), {"0x41=0x42", "0x041=0x43", "0x0041=0x44"}));
  ExpectWrittenAsShown(doc);
  EXPECT_EQ(doc.Entries(true)[2].Target, 68);
}

TEST(SettingsDocument, KeepsTheSectionsAndKeysItDoesNotEdit) {
  const std::string file =
      "; my settings\r\n"
      "[colours]\r\nred=1\r\n\r\n"
      "[Settings]\r\nfirst=a\r\n; on or off\r\nAskPlayer2 = 0\r\nlast=b\r\naskplayer2=1\r\n"
      "[player1]\r\n87=104\r\n"
      "[extra]\r\n; about extra\r\nx = \"y\"\r\n"
      "[player1]\r\n65=66\r\n"
      "[player2]\r\n";
  SettingsDocument doc = SettingsDocument::FromBytes(file);
  doc.SetAskPlayer2(true);
  doc.Add(true, 65, 100);
  doc.Add(false, 66, 101);
  const std::string written = doc.ToBytes();
  EXPECT_TRUE(HasLinesInOrder(written, {"; my settings", "[colours]", "red=1", "", "[Settings]", "first=a",
                                        "; on or off", "askplayer2=1", "last=b", "askplayer2=1", "[player1]",
                                        "0x57=0x68", "0x41=0x64", "[extra]", "; about extra", "x = \"y\"",
                                        "[player1]", "65=66", "[player2]", "0x42=0x65"}));
  EXPECT_EQ(Lines(written).size(), 23u) << written;
  ExpectWrittenAsShown(doc);
}

TEST(SettingsDocument, KeepsCommentsWhereTheFormatAllows) {
  const std::string file =
      "[settings]\r\naskplayer2=1 ; both players\r\n"
      "[player1]\r\n; Player 1 plays on the left.\r\n; W -> Keypad 8: up\r\n87=104\r\n"
      "; jumps\r\n32=96\r\n65=0x42              ; fire\r\n; the end\r\n";
  SettingsDocument doc = SettingsDocument::FromBytes(file);
  // The comment of key names moves with its entry; the player's own
  // comments keep their places.
  doc.Move(true, 0, 1);
  EXPECT_TRUE(HasLinesInOrder(doc.ToBytes(), {"; both players", "askplayer2=0", "; Player 1 plays on the left.",
                                              "; Space -> Keypad 0", "0x20=0x60", "; jumps", "; W -> Keypad 8: up",
                                              "0x57=0x68", "; A -> B: fire", "0x41=0x42", "; the end"}));
  doc.Remove(true, 0);
  doc.Change(true, 0, 87, 105);
  EXPECT_TRUE(HasLinesInOrder(doc.ToBytes(), {"; Player 1 plays on the left.", "; jumps", "; W -> Keypad 9: up",
                                              "0x57=0x69", "; the end"}));
  ExpectWrittenAsShown(doc);
}

TEST(SettingsDocument, KeepsARefusedEntryAsWrittenUntilThePlayerChangesIt) {
  SettingsDocument doc = SettingsDocument::FromBytes("[player1]\r\n; W -> A\r\nW=0x41\r\n65=1 ; one\r\n");
  EXPECT_TRUE(HasLinesInOrder(doc.ToBytes(), {"; W -> A", "W=0x41", "65=1 ; one"}));
  ASSERT_EQ(doc.Entries(true).size(), 2u);
  EXPECT_TRUE(doc.Entries(true)[0].Refused);
  EXPECT_EQ(doc.Entries(true)[0].SourceText, "W");
  doc.Change(true, 0, 87, 65);
  EXPECT_TRUE(HasLinesInOrder(doc.ToBytes(), {"; W -> A", "0x57=0x41", "65=1 ; one"}));
  EXPECT_FALSE(doc.Entries(true)[0].Refused);
  EXPECT_EQ(doc.Entries(true)[0].Line, 3);
  doc.Remove(true, 1);
  EXPECT_EQ(doc.ToBytes().find("65=1"), std::string::npos);
  ExpectWrittenAsShown(doc);
}

TEST(SettingsDocument, WritesUnicodeFilesBackInTheirEncoding) {
  const struct {
    const char* Name;
    std::string File, Comment, Written;
  } cases[] = {
      {"UTF-8", "\xEF\xBB\xBF[player1]\r\n; \xC3\xA9t\xC3\xA9\r\n87=104\r\n", "; \xC3\xA9t\xC3\xA9",
       "0x57=0x68"},
      {"UTF-16LE", Utf16("[player1]\r\n", false) + Utf16Units({';', 0x20AC, 0x0627, '\r', '\n'}) +
                       Utf16Units({'8', '7', '=', '1', '0', '4'}),
       Utf16Units({';', 0x20AC, 0x0627}), Utf16Units({'0', 'x', '5', '7', '=', '0', 'x', '6', '8'})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SettingsDocument doc = SettingsDocument::FromBytes(c.File);
    doc.Add(true, 65, 100);
    const std::string written = doc.ToBytes();
    EXPECT_EQ(written.substr(0, 2), c.File.substr(0, 2));
    EXPECT_NE(written.find(c.Comment), std::string::npos);
    EXPECT_NE(written.find(c.Written), std::string::npos);
    EXPECT_LT(written.find(c.Comment), written.find(c.Written));
    ExpectWrittenAsShown(doc);
    EXPECT_EQ(doc.Entries(true).size(), 2u);
  }
}

TEST(SettingsDocument, AddingToASectionThatItsFirstLineEmptiesMakesThatLineAComment) {
  SettingsDocument doc = SettingsDocument::FromBytes("[player1]\r\n=5\r\n65=66\r\n");
  EXPECT_TRUE(doc.Entries(true).empty());
  doc.Add(true, 67, 68);
  // The entry below it is shown now, and written as it came.
  EXPECT_TRUE(HasLinesInOrder(doc.ToBytes(), {"; =5", "65=66", "0x43=0x44"}));
  ASSERT_EQ(doc.Entries(true).size(), 2u);
  EXPECT_EQ(doc.Entries(true)[0].Line, 3);
  EXPECT_EQ(doc.Entries(true)[1].Line, 0);
  ExpectWrittenAsShown(doc);
}

TEST(SettingsDocument, MovesAndRemovesInSlotOrderWhereTheFirstSlotWins) {
  SettingsDocument doc = SettingsDocument::FromBytes("[player1]\r\n87=104\r\n0x57=105\r\n65=100\r\n");
  auto shown = [&] {
    std::vector<Slot> slots;
    for (const SettingsEntry& e : doc.Entries(true)) slots.push_back({e.Source, e.Target});
    return slots;
  };
  doc.Move(true, 0, -1);
  doc.Move(true, 2, 1);
  EXPECT_FALSE(doc.Modified());
  EXPECT_TRUE(doc.Entries(true)[0].TakesEffect);
  EXPECT_FALSE(doc.Entries(true)[1].TakesEffect);

  doc.Move(true, 1, -1);
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(shown(), (std::vector<Slot>{{87, 105}, {87, 104}, {65, 100}}));
  EXPECT_TRUE(doc.Entries(true)[0].TakesEffect);
  EXPECT_FALSE(doc.Entries(true)[1].TakesEffect);
  EXPECT_EQ(doc.Entries(true)[0].Line, 3);

  doc.Remove(true, 0);
  EXPECT_EQ(shown(), (std::vector<Slot>{{87, 104}, {65, 100}}));
  EXPECT_TRUE(doc.Entries(true)[0].TakesEffect);
  EXPECT_TRUE(doc.Entries(false).empty());
  ExpectWrittenAsShown(doc);
}

TEST(SettingsDocument, ModifiedOnlyByEditsThatChangeSomething) {
  SettingsDocument doc = SettingsDocument::FromBytes("[settings]\naskplayer2=1\n[player1]\n87=104\n");
  doc.SetAskPlayer2(true);
  doc.Change(false, 0, 1, 2);
  doc.Remove(true, 5);
  EXPECT_FALSE(doc.Modified());
  doc.SetAskPlayer2(false);
  EXPECT_TRUE(doc.Modified());
}

}  // namespace

namespace {

// A file far beyond what players write must open, review and save in one
// pass over it, not one pass per entry.
TEST(SettingsDocument, OpensReviewsAndWritesAHugeFile) {
  std::string file = "[settings]\naskplayer2=1\n[player1]\n";
  constexpr int Entries = 20000;
  for (int i = 0; i < Entries; ++i) file += "; entry\n" + std::to_string(i % 300) + "=" + std::to_string(i % 250) + "\n";
  SettingsDocument doc = SettingsDocument::FromBytes(file);
  EXPECT_EQ(doc.Entries(true).size(), static_cast<std::size_t>(Entries));
  doc.Move(true, 0, 1);
  doc.Remove(true, Entries - 1);
  EXPECT_EQ(doc.Entries(true).size(), static_cast<std::size_t>(Entries - 1));
  ExpectWrittenAsShown(doc);
  const std::vector<SettingsFinding> findings = ReviewSettings(file);
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings.back().Line, 3 + 2 * Entries);
  EXPECT_EQ(findings.back().Kind, SettingsFindingKind::BeyondLastSlot);
}

}  // namespace
