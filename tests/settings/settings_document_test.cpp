/*
 * Holds the editable SettingsDocument to what LoadSettings makes of the same bytes. The central
 * path is ExpectWrittenAsShown: it writes a document with ToBytes, reads the result through
 * ReadAsTheProgram and compares the tables, the count of players and the presence of error boxes
 * with what the document shows. OddFiles supplies the inputs for a sweep without edits and for
 * long runs of random edits. The other tests pin down what that comparison cannot see: exact
 * bytes, the order of lines and comments, line numbers, encodings and the Modified flag.
 */
#include "settings_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ini_cases.h"
#include "ini_file.h"
#include "key_maps.h"
#include "load_settings.h"
#include "player.h"
#include "project_file.h"
#include "settings_program.h"
#include "settings_recorders.h"
#include "settings_review.h"

namespace {

// An entry cut down to its two key codes. Spelling, line and refusal are left out, so a file in
// decimal and its rewrite in hex compare equal.
struct Slot {
  uint16_t Source;
  uint16_t Target;
  bool operator==(const Slot& o) const { return Source == o.Source && Target == o.Target; }
};

// GoogleTest prints the elements of unequal vectors with this.
std::ostream& operator<<(std::ostream& os, const Slot& s) { return os << "{" << s.Source << ", " << s.Target << "}"; }

// What the program makes of a file: its own reading, tables and error boxes.
struct ProgramReading {
  bool AskPlayer2 = false;  // as written
  bool PlayersStated = false;
  std::size_t Players = 0;
  // The router's tables of those who play, 32 slots each.
  std::array<std::vector<Slot>, MaxPlayers> Tables;
  // Every entry of each player's section, read whether the player plays
  // or not.
  std::array<std::vector<Slot>, MaxPlayers> Entries;
  std::vector<std::string> Boxes;  // sorted
};

// Runs the real loader over bytes in memory, with a recorder in place of the error boxes. Tables
// stays empty for a player who does not play, while Entries is filled for all of them, so a caller
// can check tables that the router does not get.
ProgramReading ReadAsTheProgram(const std::string& bytes) {
  RecordingReport report;
  MemorySettingsFile file(bytes);
  const ParsedSettings settings = LoadSettings(file, report);
  ProgramReading reading;
  reading.AskPlayer2 = settings.AskPlayer2;
  reading.PlayersStated = settings.Players.Stated;
  reading.Players = settings.Routing.Players;
  for (std::size_t index = 0; index < MaxPlayers; ++index) {
    const Player player = PlayerAt(index);
    if (index < reading.Players) {
      const PlayerKeyMap& map = settings.Routing.Table(player);
      for (std::size_t i = 0; i < KeyMapSlots; ++i) reading.Tables[index].push_back({map.Source[i], map.Target[i]});
    }
    for (const SettingsEntry& e : settings.KeyEntries(player)) reading.Entries[index].push_back({e.Source, e.Target});
  }
  for (const std::string& call : report.Calls) {
    // The request to end is recorded among the calls too, but it is not a box; counting it would
    // add a line that the user is not shown as an error.
    if (call != RecordingReport::EndRequest) reading.Boxes.push_back(call);
  }
  // With the order gone, two readings are equal when they show the same boxes the same number of
  // times, whatever order the loader met them in.
  std::sort(reading.Boxes.begin(), reading.Boxes.end());
  return reading;
}

// The table an editor shows, as the program's 32 slots.
std::vector<Slot> SlotsShown(const SettingsDocument& doc, Player player) {
  // Unused slots are {0, 0} and entries past the last slot are dropped: two entries give two pairs
  // and 30 zero pairs, 40 entries give the first 32. Comparing this with the router's table
  // therefore also checks that its unused slots are zero.
  std::vector<Slot> slots(KeyMapSlots, Slot{0, 0});
  const std::vector<SettingsEntry>& entries = doc.Entries(player);
  for (std::size_t i = 0; i < entries.size() && i < KeyMapSlots; ++i) slots[i] = {entries[i].Source, entries[i].Target};
  return slots;
}

// Neither padded nor cut, unlike SlotsShown, so entries beyond the last slot are compared as well.
std::vector<Slot> EntriesShown(const SettingsDocument& doc, Player player) {
  std::vector<Slot> slots;
  for (const SettingsEntry& e : doc.Entries(player)) slots.push_back({e.Source, e.Target});
  return slots;
}

// What makes the program show an error box: a refused count of players,
// or a refused text among the entries it reads.
bool AnyRefusedShown(const SettingsDocument& doc) {
  if (doc.PlayersRefused()) return true;
  // Tables of players beyond the count are passed over, as are entries past the last slot: with
  // players=4, a refused text in [player5] does not count until the count is raised to 5.
  for (std::size_t index = 0; index < doc.Players(); ++index) {
    const std::vector<SettingsEntry>& entries = doc.Entries(PlayerAt(index));
    for (std::size_t i = 0; i < entries.size() && i < KeyMapSlots; ++i) {
      if (entries[i].Refused) return true;
    }
  }
  return false;
}

// The heart of the writer: the program reads what is written as exactly
// the tables shown, for those who play and, once they play, for the rest.
void ExpectWrittenAsShown(const SettingsDocument& doc) {
  const std::string written = doc.ToBytes();
  const ProgramReading reading = ReadAsTheProgram(written);
  EXPECT_EQ(reading.AskPlayer2, doc.AskPlayer2());
  EXPECT_EQ(reading.PlayersStated, doc.PlayersStated()) << written;
  // The loop below picks the tables to compare by this count, so a difference ends the comparison.
  // It leaves this helper but not the calling test, which goes on unless it asks HasFailure.
  ASSERT_EQ(reading.Players, doc.Players()) << written;
  for (std::size_t index = 0; index < MaxPlayers; ++index) {
    SCOPED_TRACE("player " + std::to_string(index + 1));
    if (index < reading.Players) {
      EXPECT_EQ(reading.Tables[index], SlotsShown(doc, PlayerAt(index))) << written;
    }
    // This covers players who do not play, whose edits would otherwise be lost unnoticed until the
    // count is raised.
    EXPECT_EQ(reading.Entries[index], EntriesShown(doc, PlayerAt(index))) << written;
  }
  // Just the presence of a box is compared, not its text or how many there are. The exact boxes
  // are compared where a file is written without edits.
  EXPECT_EQ(!reading.Boxes.empty(), AnyRefusedShown(doc)) << written;
}

std::string ReadWholeFile(const std::string& path) {
  // Binary mode keeps the line ends and any byte order mark as they are on disk. A file that does
  // not open fails the test but still returns an empty text, so the run goes on.
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Splits at CR LF alone, so a bare LF stays inside its line and makes a comparison with it fail.
// The end of the last line starts no further one: "a\r\n\r\nb\r\n" gives "a", "" and "b".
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
    // The search goes on after the previous match, so other lines may stand between, and a line
    // wanted twice has to be there twice.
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
      // More players: counts that are read, refused, repeated or not read,
      // and tables of players who play and who do not.
      "[settings]\nplayers=4\naskplayer2=0\n[player3]\n65=66\n[player4]\n0x41=67\nW=1\n[player5]\n66=67\nW=1\n"
      "[player8]\n=5\n65=66\n",
      "[settings]\nplayers=9\n[player3]\n65=66\nW=2\n",
      "[settings]\nPlayers = 3 ; three\n[player3]\n65=66\n",
      "[settings]\nplayers\nplayers=5\n[player5]\n65=66\n",
      "[settings]\nplayers=4\nPLAYERS=6\n[player6]\n1=2\n[player4]\n3=4\n[PLAYER4]\n5=6\n",
      "[player7]\n65=66\n[colours]\nred=1\n[settings]\n players = 0x7 \n",
      "[player1]\n=1\n[settings]\nplayers=\"8\"\n[player8]\n=5\n65=66\n",
      Utf16("[settings]\r\nplayers=3\r\n[player3]\r\n87=104\r\n65=\r\n", false),
  };
  std::string many = "[player1]\n";
  // The keys run from 60 to 94 and start over at i = 35, so entries 36 to 40 repeat keys 60 to 64.
  // They also lie past the 32 slots.
  for (int i = 0; i < 40; ++i) many += std::to_string(60 + i % 35) + "=" + std::to_string(200 + i) + "\n";
  files.push_back(many);
  std::string all = "[settings]\nplayers=8\n";
  // Each player gets a key of their own and key 87, which they all share with different targets:
  // player 1 has 65=0x60 and 87=200, player 2 has 66=0x61 and 87=201. Tables that were mixed up
  // would show at once.
  for (std::size_t index = 0; index < MaxPlayers; ++index)
    all += "[" + std::string(PlayerSectionName(PlayerAt(index))) + "]\n" + std::to_string(65 + index) + "=0x6" +
           std::to_string(index) + "\n87=" + std::to_string(200 + index) + "\n";
  files.push_back(all);
  // Each case is tried as it stands, inside one table, inside two tables with the second player
  // first, and for players 6 and 7 under a count of 6, where one plays and the other does not.
  for (const IniCase& c : IniCases()) {
    files.push_back(c.Contents);
    files.push_back("[player1]\n" + c.Contents);
    files.push_back("[player2]\n" + c.Contents + "\n[player1]\n" + c.Contents);
    files.push_back("[settings]\nplayers=6\n[player6]\n" + c.Contents + "\n[player7]\n" + c.Contents);
  }
  return files;
}

// Two comparisons for each file: the document against ParsedSettings, field by field with line
// numbers, and then the unedited rewrite against the original as the program reads both.
TEST(SettingsDocument, ShowsTheFileAsTheProgramReadsItAndWritesItSoToo) {
  for (const std::string& file : OddFiles()) {
    // The trace is cut to 300 bytes to keep failures readable, as some of the files run to many
    // lines.
    SCOPED_TRACE(file.substr(0, 300));
    const SettingsDocument doc = SettingsDocument::FromBytes(file);
    const ParsedSettings read(file);
    EXPECT_EQ(doc.AskPlayer2(), read.AskPlayer2);
    EXPECT_EQ(doc.PlayersStated(), read.Players.Stated);
    EXPECT_EQ(doc.PlayersRefused(), read.Players.Refused);
    EXPECT_EQ(doc.Players(), read.Routing.Players);
    for (std::size_t index = 0; index < MaxPlayers; ++index) {
      SCOPED_TRACE("player " + std::to_string(index + 1));
      const std::vector<SettingsEntry>& entries = read.KeyEntries(PlayerAt(index));
      const std::vector<SettingsEntry>& shown = doc.Entries(PlayerAt(index));
      // The loop below indexes both vectors by the size of one, so unequal sizes must stop the
      // test first.
      ASSERT_EQ(shown.size(), entries.size());
      for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(shown[i].Source, entries[i].Source);
        EXPECT_EQ(shown[i].Target, entries[i].Target);
        EXPECT_EQ(shown[i].Refused, entries[i].Refused);
        EXPECT_EQ(shown[i].TakesEffect, entries[i].TakesEffect);
        EXPECT_EQ(shown[i].Line, entries[i].Line);
      }
    }
    EXPECT_FALSE(doc.Modified());
    ExpectWrittenAsShown(doc);
    const ProgramReading before = ReadAsTheProgram(file);
    const ProgramReading after = ReadAsTheProgram(doc.ToBytes());
    // Writing without an edit must not alter a single error text. This is stricter than
    // ExpectWrittenAsShown, and it needs refused texts to be written back as they came.
    EXPECT_EQ(after.Boxes, before.Boxes);
  }
}

// The findings as the editor lists them: each line with what it says.
std::vector<std::string> Said(const std::vector<SettingsFinding>& findings) {
  std::vector<std::string> said;
  for (const SettingsFinding& f : findings) said.push_back(std::to_string(f.Line) + ": " + f.Message);
  return said;
}

// The editor reviews the document's own reading, and reads nothing itself:
// the file as loaded, with its own lines, until a change; then the file as
// it will be written, after any change, askplayer2's among them.
TEST(SettingsDocument, ItsReadingIsTheFileAsLoadedUntilAChangeThenAsWritten) {
  const std::string file = "[settings]\naskplayer2=0\n[player1]\n; mine\n65=66\n0x41=67\n";
  SettingsDocument doc = SettingsDocument::FromBytes(file);
  // The document is captured by reference, so each call reviews its reading at that moment, not
  // the one at the time the lambda was made.
  const auto reviewed = [&] { return Said(ReviewSettings(doc.Reading(), WindowsSettingsProgram())); };
  EXPECT_EQ(reviewed(), Said(ReviewSettings(file)));
  // The repeated key, 65 and 0x41, gives the review something to say. Without a finding the
  // comparison above would hold for two empty lists and prove nothing.
  ASSERT_FALSE(reviewed().empty());

  doc.SetAskPlayer2(true);
  EXPECT_TRUE(doc.Reading().AskPlayer2);
  // The expected side reviews the written bytes, so its line numbers are those of the new file. A
  // reading left over from loading would give old lines or an old askplayer2.
  EXPECT_EQ(reviewed(), Said(ReviewSettings(doc.ToBytes())));
  doc.Add(Player::Two, 67, 65);
  EXPECT_EQ(reviewed(), Said(ReviewSettings(doc.ToBytes())));
  doc.SetPlayers(3);
  EXPECT_EQ(reviewed(), Said(ReviewSettings(doc.ToBytes())));
  EXPECT_EQ(doc.Reading().Routing.Players, 3u);
}

// Any edit on any file, many in a row: what is written is what is shown.
TEST(SettingsDocument, EveryEditWritesTheTableShown) {
  // The seed is fixed, and the standard defines the numbers that mt19937 draws from it. With the
  // remainder taken by hand instead of by a distribution, the same steps come back on every run
  // and library.
  std::mt19937 random(20261215);
  // The argument must not be 0, as it divides. An empty table is therefore kept away from the
  // edits that draw an index.
  auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  // Few codes, so that keys repeat; some that no name or arrival covers.
  const uint16_t codes[] = {0, 65, 66, 0x41, 67, 160, 255, 0x141, 0xFFFF, 104};
  auto code = [&] { return codes[below(std::size(codes))]; };
  const std::vector<std::string> files = OddFiles();
  // Every third file is edited, 60 steps each; the whole list is covered without edits by the
  // sweep above.
  for (std::size_t f = 0; f < files.size(); f += 3) {
    SCOPED_TRACE(files[f].substr(0, 300));
    SettingsDocument doc = SettingsDocument::FromBytes(files[f]);
    for (int step = 0; step < 60; ++step) {
      // Mostly the tables shown, as the editor edits them; now and then
      // one of a player who does not play.
      const Player player = PlayerAt(below(4) != 0 ? below(doc.Players()) : below(MaxPlayers));
      // Taken before the edit, this count decides which edits are possible and bounds the index
      // they draw.
      const std::size_t count = doc.Entries(player).size();
      std::ostringstream edit;
      // An empty table gets cases 0 to 2, which need no entry. Otherwise 3 is a change, 4 a
      // removal, and both 5 and 6 fall to the default, so moves come up twice as often.
      switch (below(count == 0 ? 3 : 7)) {
        case 0: {
          const uint16_t source = code(), target = code();
          doc.Add(player, source, target);
          edit << "Add " << source << " " << target;
          ASSERT_FALSE(doc.Entries(player).empty()) << edit.str();
          // A new entry belongs at the end, because an earlier slot would take priority over lines
          // already there.
          EXPECT_EQ((Slot{doc.Entries(player).back().Source, doc.Entries(player).back().Target}),
                    (Slot{source, target})) << edit.str();
          break;
        }
        case 1:
          doc.SetAskPlayer2(below(2) == 0);
          edit << "SetAskPlayer2";
          break;
        case 2: {
          // 1 stands for no count.
          const std::size_t players = 1 + below(MaxPlayers);
          edit << "SetPlayers " << players;
          // Drawing 1 passes no count at all, since two players are the fewest that a count can
          // leave.
          doc.SetPlayers(players == 1 ? std::nullopt : std::optional<std::size_t>(players));
          EXPECT_EQ(doc.PlayersStated(), players != 1) << edit.str();
          EXPECT_FALSE(doc.PlayersRefused()) << edit.str();
          // Without a count two play, so a draw of 1 gives max(1, 2) = 2 and a draw of 5 gives 5.
          // A refused count in the loaded file is gone after this edit either way.
          EXPECT_EQ(doc.Players(), std::max<std::size_t>(players, 2)) << edit.str();
          break;
        }
        case 3: {
          const std::size_t index = below(count);
          const uint16_t source = code(), target = code();
          doc.Change(player, index, source, target);
          edit << "Change " << index << " " << source << " " << target;
          EXPECT_EQ((Slot{doc.Entries(player)[index].Source, doc.Entries(player)[index].Target}),
                    (Slot{source, target})) << edit.str();
          break;
        }
        case 4: {
          const std::size_t index = below(count);
          edit << "Remove " << index;
          doc.Remove(player, index);
          break;
        }
        default: {
          const std::size_t index = below(count);
          // The delta may point past either end of the table, where the move has to do nothing.
          const int delta = below(2) == 0 ? -1 : 1;
          edit << "Move " << index << " " << delta;
          doc.Move(player, index, delta);
          break;
        }
      }
      SCOPED_TRACE("step " + std::to_string(step) + ": " + edit.str() + " player " +
                   std::to_string(NumberOf(player)));
      ExpectWrittenAsShown(doc);
      // Later steps build on this state, so after a failure they would just repeat it. The check
      // is needed because an ASSERT inside the helper does not end this test.
      if (HasFailure()) return;
    }
  }
}

// Player 1's table made into another player's, where all eight play: a
// [settings] section that says so closes the file, so that the lines of the
// table keep their numbers.
std::string AsTableOf(Player player, const std::string& file) {
  std::string moved = file;
  const std::string own = "[" + std::string(PlayerSectionName(player)) + "]";
  // The search resumes one character further on, because for player 1 the header is replaced by
  // itself and would be found again without end. The 9 below is the length of "[player1]".
  for (std::size_t at = moved.find("[player1]"); at != std::string::npos; at = moved.find("[player1]", at + 1))
    moved.replace(at, 9, own);
  return moved + "\r\n[settings]\r\nplayers=8\r\n";
}

// The player whose table a case does not touch.
Player OtherThan(Player player) { return player == Player::One ? Player::Two : Player::One; }

// Pins the layout byte for byte: CR LF line ends, a blank line between sections but none at the
// top, and a comment with the key names above each entry. Codes are written in hex with at least
// two digits, so 87 becomes 0x57 and 0 becomes 0x00, and a code without a name is called by its
// number.
TEST(SettingsDocument, WritesTheProgramsFormat) {
  SettingsDocument doc = SettingsDocument::FromBytes("");
  doc.SetAskPlayer2(true);
  doc.Add(Player::One, 87, 104);
  doc.Add(Player::One, 0x41, 0xA3);
  doc.Add(Player::Two, 87, 73);
  doc.Add(Player::Two, 255, 0);
  EXPECT_EQ(doc.ToBytes(),
            "[settings]\r\naskplayer2=1\r\n"
            "\r\n[player1]\r\n; W -> Keypad 8\r\n0x57=0x68\r\n; A -> Right Control\r\n0x41=0xA3\r\n"
            "\r\n[player2]\r\n; W -> I\r\n0x57=0x49\r\n; key 255 -> key 0\r\n0xFF=0x00\r\n");
  for (std::size_t index = 0; index < MaxPlayers; ++index) {
    SettingsDocument table = SettingsDocument::FromBytes("");
    table.Add(PlayerAt(index), 87, 104);
    // Only the table: no [settings] is needed for it, nor another table.
    EXPECT_EQ(table.ToBytes(), "[" + std::string(PlayerSectionName(PlayerAt(index))) +
                                   "]\r\n; W -> Keypad 8\r\n0x57=0x68\r\n");
  }
}

TEST(SettingsDocument, WritesAKeyTypedTwiceUnderTwoNamesSoEachLineKeepsItsValue) {
  for (std::size_t index = 0; index < MaxPlayers; ++index) {
    const Player player = PlayerAt(index);
    SCOPED_TRACE("player " + std::to_string(index + 1));
    // The program looks values up by key name: two lines "0x41" would both
    // read the first one's value.
    SettingsDocument doc = SettingsDocument::FromBytes(AsTableOf(player, "[player1]\n65=66\n0x41=67\n"));
    doc.Add(player, 0x41, 68);
    // Leading zeros make three names for code 65, and the decimal 65 of the first line is
    // rewritten along with them. Each lookup then finds its own line, so the targets stay 0x42,
    // 0x43 and 0x44.
    EXPECT_TRUE(HasLinesInOrder(doc.ToBytes(), {"0x41=0x42", "0x041=0x43", "0x0041=0x44"}));
    ExpectWrittenAsShown(doc);
    EXPECT_EQ(doc.Entries(player)[2].Target, 68);
  }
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
  doc.Add(Player::One, 65, 100);
  doc.Add(Player::Two, 66, 101);
  const std::string written = doc.ToBytes();
  // Of two askplayer2 lines the first is the one that counts, so it is rewritten in place and the
  // second stays. In the same way the new entry goes into the first [player1], while the second
  // keeps its decimal 65=66.
  EXPECT_TRUE(HasLinesInOrder(written, {"; my settings", "[colours]", "red=1", "", "[Settings]", "first=a",
                                        "; on or off", "askplayer2=1", "last=b", "askplayer2=1", "[player1]",
                                        "0x57=0x68", "0x41=0x64", "[extra]", "; about extra", "x = \"y\"",
                                        "[player1]", "65=66", "[player2]", "0x42=0x65"}));
  // The file has 18 lines. The entry for W gains a comment of key names, and the two added entries
  // bring a comment and a line each: 18 + 1 + 2 + 2 = 23. Anything duplicated or dropped would
  // change the sum, which the search in order would not notice.
  EXPECT_EQ(Lines(written).size(), 23u) << written;
  ExpectWrittenAsShown(doc);
}

TEST(SettingsDocument, KeepsCommentsWhereTheFormatAllows) {
  const std::string file =
      "[player1]\r\n; Player 1 plays on the left.\r\n; W -> Keypad 8: up\r\n87=104\r\n"
      "; jumps\r\n32=96\r\n65=0x42              ; fire\r\n; the end\r\n";
  for (std::size_t index = 0; index < MaxPlayers; ++index) {
    const Player player = PlayerAt(index);
    SCOPED_TRACE("player " + std::to_string(index + 1));
    SettingsDocument doc = SettingsDocument::FromBytes("[settings]\r\naskplayer2=1 ; both players\r\n" +
                                                       AsTableOf(player, file));
    // The comment of key names moves with its entry; the player's own
    // comments keep their places.
    doc.Move(player, 0, 1);
    // "; jumps" stood between the first two entries and still does, while "; W -> Keypad 8: up"
    // went down with its key. Text behind a value moves up into the comment, as in "; A -> B:
    // fire". The askplayer2 line with text behind its 1 does not read as on, so it is written as
    // 0, with that text above it.
    EXPECT_TRUE(HasLinesInOrder(doc.ToBytes(), {"; both players", "askplayer2=0", "; Player 1 plays on the left.",
                                                "; Space -> Keypad 0", "0x20=0x60", "; jumps", "; W -> Keypad 8: up",
                                                "0x57=0x68", "; A -> B: fire", "0x41=0x42", "; the end"}));
    // Removing Space takes its comment of key names along but leaves "; jumps". W is then entry 0,
    // and its change to 105 renames the target in the comment and keeps the player's word "up".
    doc.Remove(player, 0);
    doc.Change(player, 0, 87, 105);
    EXPECT_TRUE(HasLinesInOrder(doc.ToBytes(), {"; Player 1 plays on the left.", "; jumps", "; W -> Keypad 9: up",
                                                "0x57=0x69", "; the end"}));
    ExpectWrittenAsShown(doc);
  }
}

TEST(SettingsDocument, KeepsARefusedEntryAsWrittenUntilThePlayerChangesIt) {
  for (std::size_t index = 0; index < MaxPlayers; ++index) {
    const Player player = PlayerAt(index);
    SCOPED_TRACE("player " + std::to_string(index + 1));
    SettingsDocument doc = SettingsDocument::FromBytes(AsTableOf(player, "[player1]\r\n; W -> A\r\nW=0x41\r\n65=1 ; one\r\n"));
    // W is not a number, so the program refuses the line. Writing it as 0x57 unasked would change
    // what the program does with the file, even though the comment above suggests that key.
    EXPECT_TRUE(HasLinesInOrder(doc.ToBytes(), {"; W -> A", "W=0x41", "65=1 ; one"}));
    ASSERT_EQ(doc.Entries(player).size(), 2u);
    EXPECT_TRUE(doc.Entries(player)[0].Refused);
    EXPECT_EQ(doc.Entries(player)[0].SourceText, "W");
    doc.Change(player, 0, 87, 65);
    EXPECT_TRUE(HasLinesInOrder(doc.ToBytes(), {"; W -> A", "0x57=0x41", "65=1 ; one"}));
    EXPECT_FALSE(doc.Entries(player)[0].Refused);
    EXPECT_EQ(doc.Entries(player)[0].Line, 3);
    doc.Remove(player, 1);
    EXPECT_EQ(doc.ToBytes().find("65=1"), std::string::npos);
    ExpectWrittenAsShown(doc);
  }
}

TEST(SettingsDocument, WritesUnicodeFilesBackInTheirEncoding) {
  // Comment and Written hold encoded bytes, because the test searches the raw output and does not
  // decode it.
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
    doc.Add(Player::One, 65, 100);
    // The count and the third table need sections that the file lacks, so new headers have to come
    // out in the file's encoding as well. Plain bytes among UTF-16 units would spoil the reading
    // that is checked below.
    doc.SetPlayers(3);
    doc.Add(Player::Three, 66, 101);
    const std::string written = doc.ToBytes();
    // These two bytes are the whole mark of a UTF-16 file and the first two of the three of a
    // UTF-8 one.
    EXPECT_EQ(written.substr(0, 2), c.File.substr(0, 2));
    EXPECT_NE(written.find(c.Comment), std::string::npos);
    EXPECT_NE(written.find(c.Written), std::string::npos);
    EXPECT_LT(written.find(c.Comment), written.find(c.Written));
    ExpectWrittenAsShown(doc);
    EXPECT_EQ(doc.Entries(Player::One).size(), 2u);
    EXPECT_EQ(doc.Entries(Player::Three).size(), 1u);
    EXPECT_EQ(doc.Players(), 3u);
  }
}

TEST(SettingsDocument, AddingToASectionThatItsFirstLineEmptiesMakesThatLineAComment) {
  for (std::size_t index = 0; index < MaxPlayers; ++index) {
    const Player player = PlayerAt(index);
    SCOPED_TRACE("player " + std::to_string(index + 1));
    SettingsDocument doc = SettingsDocument::FromBytes(AsTableOf(player, "[player1]\r\n=5\r\n65=66\r\n"));
    // A first line with nothing before its "=" makes the program read the whole section as empty,
    // so 65=66 is not shown at first.
    EXPECT_TRUE(doc.Entries(player).empty());
    // With "=5" left in place the new entry would be written and still not read. Turning that line
    // into a comment brings back 65=66 as well, so the table grows from no entries to two.
    doc.Add(player, 67, 68);
    // The entry below it is shown now, and written as it came.
    EXPECT_TRUE(HasLinesInOrder(doc.ToBytes(), {"; =5", "65=66", "0x43=0x44"}));
    ASSERT_EQ(doc.Entries(player).size(), 2u);
    EXPECT_EQ(doc.Entries(player)[0].Line, 3);
    EXPECT_EQ(doc.Entries(player)[1].Line, 0);
    ExpectWrittenAsShown(doc);
  }
}

TEST(SettingsDocument, MovesAndRemovesInSlotOrderWhereTheFirstSlotWins) {
  for (std::size_t index = 0; index < MaxPlayers; ++index) {
    const Player player = PlayerAt(index);
    SCOPED_TRACE("player " + std::to_string(index + 1));
    SettingsDocument doc = SettingsDocument::FromBytes(AsTableOf(player, "[player1]\r\n87=104\r\n0x57=105\r\n65=100\r\n"));
    // Moving the first entry up and the last one down has no place to go, and must not mark the
    // document as modified.
    doc.Move(player, 0, -1);
    doc.Move(player, 2, 1);
    EXPECT_FALSE(doc.Modified());
    EXPECT_TRUE(doc.Entries(player)[0].TakesEffect);
    EXPECT_FALSE(doc.Entries(player)[1].TakesEffect);

    // 87 and 0x57 are one key, and the earlier slot wins. Swapping the two changes the target in
    // effect from 104 to 105, so TakesEffect has to be worked out again after the move.
    doc.Move(player, 1, -1);
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(EntriesShown(doc, player), (std::vector<Slot>{{87, 105}, {87, 104}, {65, 100}}));
    EXPECT_TRUE(doc.Entries(player)[0].TakesEffect);
    EXPECT_FALSE(doc.Entries(player)[1].TakesEffect);
    EXPECT_EQ(doc.Entries(player)[0].Line, 3);

    // With the winning entry gone, the other one for the same key has to take effect.
    doc.Remove(player, 0);
    EXPECT_EQ(EntriesShown(doc, player), (std::vector<Slot>{{87, 104}, {65, 100}}));
    EXPECT_TRUE(doc.Entries(player)[0].TakesEffect);
    EXPECT_TRUE(doc.Entries(OtherThan(player)).empty());
    ExpectWrittenAsShown(doc);
  }
}

TEST(SettingsDocument, ModifiedOnlyByEditsThatChangeSomething) {
  SettingsDocument doc = SettingsDocument::FromBytes("[settings]\naskplayer2=1\nPlayers = 3\n[player1]\n87=104\n");
  // The calls up to the first check change nothing: two repeat values that the file already has, 9
  // is more than MaxPlayers and is ignored, and the last three name entries that do not exist.
  doc.SetAskPlayer2(true);
  doc.SetPlayers(3);
  doc.SetPlayers(9);
  doc.Change(Player::Two, 0, 1, 2);
  doc.Remove(Player::One, 5);
  doc.Move(Player::Four, 0, 1);
  EXPECT_FALSE(doc.Modified());
  doc.SetAskPlayer2(false);
  EXPECT_TRUE(doc.Modified());

  SettingsDocument unstated = SettingsDocument::FromBytes("[settings]\nplayers\n");
  // A "players" line without "=" states no count, so taking the count away is no change and the
  // line stays. The bytes still differ from the input, since LF is written as CR LF.
  unstated.SetPlayers(std::nullopt);
  EXPECT_FALSE(unstated.Modified());
  EXPECT_EQ(unstated.ToBytes(), "[settings]\r\nplayers\r\n");
}

// "players=N": written in place of the line that counts, or right after
// the header of [settings]; without a count, no line of the name is left.
TEST(SettingsDocument, WritesThePlayersLineWhereTheProgramReadsIt) {
  const struct {
    std::string File;
    std::optional<std::size_t> Count;
    // The whole file is compared, so blank lines count too: a new [settings] gets one before it
    // when it follows other lines, and none when it opens the file.
    std::string Written;
  } cases[] = {
      {"", 4, "[settings]\r\nplayers=4\r\n"},
      {"[settings]\r\naskplayer2=1\r\n", 3, "[settings]\r\nplayers=3\r\naskplayer2=1\r\n"},
      {"; top\r\n[Settings]\r\n; how many\r\nPlayers = 3\r\ngrab=1\r\n", 5,
       "; top\r\n[Settings]\r\n; how many\r\nplayers=5\r\ngrab=1\r\n"},
      // The comment kept the value from reading as a number.
      {"[settings]\r\nplayers=4 ; four of us\r\n", 4, "[settings]\r\n; four of us\r\nplayers=4\r\n"},
      {"[settings]\r\nplayers=9\r\n", 8, "[settings]\r\nplayers=8\r\n"},
      // A line without "=" is the one that the lookup finds.
      {"[settings]\r\nplayers\r\nplayers=6\r\n", 3, "[settings]\r\nplayers=3\r\nplayers=6\r\n"},
      {"[settings]\r\nplayers=4\r\nPLAYERS=6\r\naskplayer2=1\r\n", std::nullopt, "[settings]\r\naskplayer2=1\r\n"},
      {"[settings]\r\nplayers=9 ; nine\r\n", std::nullopt, "[settings]\r\n; nine\r\n"},
      // [settings] goes before the first table of the file.
      {"[colours]\r\n[player2]\r\n; A -> B\r\n0x41=0x42\r\n", 2,
       "[colours]\r\n\r\n[settings]\r\nplayers=2\r\n[player2]\r\n; A -> B\r\n0x41=0x42\r\n"},
      {"[player7]\r\n; A -> B\r\n0x41=0x42\r\n", 7, "[settings]\r\nplayers=7\r\n[player7]\r\n; A -> B\r\n0x41=0x42\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    SettingsDocument doc = SettingsDocument::FromBytes(c.File);
    // Taking the count away must remove each line of that name, whatever its case. If just
    // players=4 went, PLAYERS=6 below it would become the line that counts, and six would play
    // instead of two.
    doc.SetPlayers(c.Count);
    EXPECT_EQ(doc.ToBytes(), c.Written);
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.PlayersStated(), c.Count.has_value());
    // Two players is what the program falls back to without a count.
    EXPECT_EQ(doc.Players(), c.Count.value_or(2));
    ExpectWrittenAsShown(doc);
  }
}

// A file without "players" is left without one: only the user's edits
// change its bytes.
TEST(SettingsDocument, AFileWithoutPlayersChangesOnlyWhereItIsEdited) {
  const std::string top = "; mine\r\n[settings]\r\n";
  const std::string table1 = "\r\n[player1]\r\n; W -> Keypad 8: up\r\n0x57=0x68\r\n";
  const std::string table2 = "\r\n[player2]\r\n; W -> I\r\n0x57=0x49\r\n";
  const std::string file = top + "askplayer2=1\r\n" + table1 + table2;
  SettingsDocument doc = SettingsDocument::FromBytes(file);
  // The text is already in the layout that the writer uses, so an unedited document gives back the
  // same bytes.
  EXPECT_EQ(doc.ToBytes(), file);
  doc.Add(Player::One, 'Q', 'P');
  // The new entry goes right after the last one of its table, ahead of the blank line that
  // separates it from [player2]. The letters serve as key codes here: 'Q' is 0x51 and 'P' is 0x50.
  EXPECT_EQ(doc.ToBytes(), top + "askplayer2=1\r\n" + table1 + "; Q -> P\r\n0x51=0x50\r\n" + table2);
  doc.SetAskPlayer2(false);
  // This takes back the entry added above. Its comment of key names has to go with it, or the text
  // would not return to what it was.
  doc.Remove(Player::One, 1);
  EXPECT_EQ(doc.ToBytes(), top + "askplayer2=0\r\n" + table1 + table2);
  EXPECT_FALSE(doc.PlayersStated());
  // A count chosen and taken back leaves no line either.
  doc.SetPlayers(5);
  doc.SetPlayers(std::nullopt);
  EXPECT_EQ(doc.ToBytes().find("players"), std::string::npos);
}

// The tables of players beyond the count are never read: they are kept as
// they came, whatever the count becomes, and shown once they play.
TEST(SettingsDocument, KeepsTheTablesOfPlayersWhoDoNotPlayAsWritten) {
  // Spellings that the writer would otherwise tidy, such as blanks around "=", text behind a
  // value, a refused line and an empty section, show whether these tables are passed through
  // untouched.
  const std::string hidden =
      "[player4]\r\n; mine\r\n65 = 66\r\n[player5]\r\n65=66 ; jump\r\nW=x\r\n\r\n[player6]\r\n";
  const std::string file = "[settings]\r\nplayers=4\r\n[player1]\r\n87=104\r\n" + hidden;
  SettingsDocument doc = SettingsDocument::FromBytes(file);
  EXPECT_EQ(doc.Players(), 4u);
  // The entries are loaded even though player 5 does not play yet. The refused W=x among them
  // causes no box while the count is 4.
  ASSERT_EQ(doc.Entries(Player::Five).size(), 2u);
  EXPECT_TRUE(doc.Entries(Player::Five)[1].Refused);
  EXPECT_FALSE(AnyRefusedShown(doc));

  // Lowering the count to 3 puts player 4 out as well, so [player4] must now come through as
  // written, while [player1] is edited and rewritten.
  doc.SetPlayers(3);
  doc.Add(Player::One, 65, 66);
  EXPECT_EQ(doc.Players(), 3u);
  EXPECT_NE(doc.ToBytes().find(hidden), std::string::npos) << doc.ToBytes();
  EXPECT_EQ(EntriesShown(doc, Player::Four), (std::vector<Slot>{{65, 66}}));
  ExpectWrittenAsShown(doc);

  // Once they play, the program reads them as shown, refused text and all.
  doc.SetPlayers(5);
  EXPECT_TRUE(AnyRefusedShown(doc));
  ExpectWrittenAsShown(doc);

  // A table edited while its player plays keeps its edit when the player
  // no longer does.
  doc.SetPlayers(6);
  doc.Add(Player::Six, 1, 2);
  // Without a count two play, so player 6 is out again. The entry made in the meantime stays in
  // the file and in the document.
  doc.SetPlayers(std::nullopt);
  EXPECT_EQ(doc.Players(), 2u);
  EXPECT_TRUE(HasLinesInOrder(doc.ToBytes(), {"[player6]", "; key 1 -> key 2", "0x01=0x02"}));
  EXPECT_EQ(EntriesShown(doc, Player::Six), (std::vector<Slot>{{1, 2}}));
  ExpectWrittenAsShown(doc);
}

TEST(SettingsDocument, AddsTheTablesThatAFileLacksInPlayerOrder) {
  SettingsDocument doc =
      SettingsDocument::FromBytes("[colours]\r\nred=1\r\n[player2]\r\n; A -> B\r\n0x41=0x42\r\n[pad1]\r\n");
  doc.SetPlayers(8);
  // The entries are added in the order 8, 3, 5, 1, and the sections still come out by number
  // around the existing [player2]. [player1] goes in before it, the others go after it and before
  // [pad1], and [settings] comes ahead of them all.
  for (const Player player : {Player::Eight, Player::Three, Player::Five, Player::One}) doc.Add(player, 87, 104);
  EXPECT_TRUE(HasLinesInOrder(doc.ToBytes(), {"[colours]", "[settings]", "players=8", "[player1]", "[player2]",
                                              "[player3]", "[player5]", "[player8]", "[pad1]"}))
      << doc.ToBytes();
  ExpectWrittenAsShown(doc);
}

}  // namespace

namespace {

// A file far beyond what players write must open, review and save in one
// pass over it, not one pass per entry.
TEST(SettingsDocument, OpensReviewsAndWritesAHugeFile) {
  // No time is measured; the size does the work. One pass per entry would be 20000 passes over
  // some 40000 lines, about 800 million line visits, and the test would drag noticeably.
  std::string file = "[settings]\naskplayer2=1\n[player1]\n";
  constexpr int Entries = 20000;
  // Each key comes back every 300 entries, mostly with another target: key 0 gets 0, 50 and 100 at
  // i = 0, 300 and 600. The writer therefore has to find many distinct spellings for one code
  // without searching the whole table each time.
  for (int i = 0; i < Entries; ++i) file += "; entry\n" + std::to_string(i % 300) + "=" + std::to_string(i % 250) + "\n";
  SettingsDocument doc = SettingsDocument::FromBytes(file);
  EXPECT_EQ(doc.Entries(Player::One).size(), static_cast<std::size_t>(Entries));
  doc.Move(Player::One, 0, 1);
  doc.Remove(Player::One, Entries - 1);
  EXPECT_EQ(doc.Entries(Player::One).size(), static_cast<std::size_t>(Entries - 1));
  ExpectWrittenAsShown(doc);
  const std::vector<SettingsFinding> findings = ReviewSettings(file);
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings.back().Line, 3 + 2 * Entries);
  EXPECT_EQ(findings.back().Kind, SettingsFindingKind::BeyondLastSlot);
}

}  // namespace
