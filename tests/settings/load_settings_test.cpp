#include "load_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "key_maps.h"
#include "player.h"
#include "settings_recorders.h"

namespace {

struct Slot {
  uint16_t Source;
  uint16_t Target;
  bool operator==(const Slot& o) const { return Source == o.Source && Target == o.Target; }
};

std::ostream& operator<<(std::ostream& os, const Slot& s) {
  return os << "{" << s.Source << ", " << s.Target << "}";
}

// The table of one player as a list of its slots, up to the last filled one.
std::vector<Slot> SlotsOf(const PlayerKeyMap& map) {
  std::vector<Slot> slots;
  for (std::size_t i = 0; i < KeyMapSlots; ++i) slots.push_back({map.Source[i], map.Target[i]});
  while (!slots.empty() && slots.back() == Slot{0, 0}) slots.pop_back();
  return slots;
}

std::string Refused(const std::string& text) { return "Cant convert this number: " + text; }

std::string Fixture(const std::string& name) {
  std::ifstream in("settings/fixtures/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LoadSettingsTest : public ::testing::Test {
 protected:
  void Load(MemorySettingsFile file) {
    Settings = LoadSettings(file, Report).Routing;
    Reads = file.Reads;
  }
  void Load(const std::string& contents) { Load(MemorySettingsFile(contents)); }

  RoutingSettings Settings;
  RecordingReport Report;
  int Reads = 0;
};

struct AskCase {
  std::string Contents;
  bool AskPlayer2;
};

const AskCase AskCases[] = {
    {"[settings]\naskplayer2=1\n", true},
    {"[settings]\naskplayer2=01\n", true},
    {"[settings]\naskplayer2=+1\n", true},
    {"[settings]\naskplayer2=0x1\n", true},
    {"[settings]\naskplayer2=0X00000001\n", true},
    {"[settings]\naskplayer2=$1\n", true},
    {"[settings]\naskplayer2=x1\n", true},
    {"[settings]\naskplayer2 = \"1\" \n", true},
    {"[SETTINGS]\nAskPlayer2=1\n", true},
    {"[settings]\naskplayer2=0x00000000000000000001\n", true},  // read whole, no 16-character cut
    {"[settings]\naskplayer2=0\n", false},
    {"[settings]\naskplayer2=2\n", false},
    {"[settings]\naskplayer2=-1\n", false},
    {"[settings]\naskplayer2=yes\n", false},
    {"[settings]\naskplayer2=true\n", false},
    {"[settings]\naskplayer2=\n", false},
    {"[settings]\naskplayer2=0x\n", false},
    {"[settings]\naskplayer2=1.0\n", false},
    {"[settings]\naskplayer2=$100000001\n", false},
    {"[settings]\naskplayer2=4294967297\n", false},
    {"[settings]\naskplayer2\n", false},
    {"[settings]\nother=1\n", false},
    {"[player3]\naskplayer2=1\n", false},
    {"askplayer2=1\n[settings]\n", false},
    {"", false},
};

TEST_F(LoadSettingsTest, AskPlayer2IsTrueExactlyWhenTheSettingReadsAsOneAndNeverReports) {
  for (const AskCase& c : AskCases) {
    Report.Calls.clear();
    Load(c.Contents);
    EXPECT_EQ(Settings.AskPlayer2, c.AskPlayer2) << c.Contents;
    EXPECT_TRUE(Report.Calls.empty()) << c.Contents;
  }
}

struct PlayersCase {
  std::string Contents;
  int Players;              // how many play
  bool Asked;               // every player is asked for a keyboard of their own
  bool OnePlace;            // a keyboard holds one place only
  std::string Refusal;      // the report's message; empty for none
};

const PlayersCase PlayersCases[] = {
    {"[settings]\nplayers=2\n", 2, true, true, ""},
    {"[settings]\nplayers=8\naskplayer2=0\n", 8, true, true, ""},  // "players" decides
    {"[settings]\naskplayer2=1\nPLAYERS = \"0x4\"\n", 4, true, true, ""},
    {"[settings]\nplayers=3\nplayers=9\n", 3, true, true, ""},  // the first line counts
    {"[settings]\nplayers\naskplayer2=1\n", 2, true, false, ""},  // no "=": askplayer2 decides
    {"[settings]\nplayers\n", 2, false, false, ""},
    {"[keyforker]\nplayers=4\n", 2, false, false, ""},
    {"[settings]\nplayers=9\n", 2, true, true, "players=9: players are 2 to 8"},
    {"[settings]\nplayers=1\n", 2, true, true, "players=1: players are 2 to 8"},
    {"[settings]\nplayers=0\naskplayer2=1\n", 2, true, true, "players=0: players are 2 to 8"},
    {"[settings]\nplayers=-4\n", 2, true, true, "players=-4: players are 2 to 8"},
    {"[settings]\nplayers=four\n", 2, true, true, "players=four: players are 2 to 8"},
    {"[settings]\nplayers=\n", 2, true, true, "players=: players are 2 to 8"},
    {"[settings]\nplayers=4 ; four\n", 2, true, true, "players=4 ; four: players are 2 to 8"},
    {"[settings]\nplayers=4294967300\n", 2, true, true, "players=4294967300: players are 2 to 8"},
};

TEST_F(LoadSettingsTest, PlayersDecidesHowManyAreAskedAndARefusedCountEndsTheStart) {
  for (const PlayersCase& c : PlayersCases) {
    SCOPED_TRACE(c.Contents);
    Report = RecordingReport();
    Load(c.Contents);
    EXPECT_EQ(Settings.Players, c.Players);
    EXPECT_EQ(Settings.AskPlayer2, c.Asked);
    EXPECT_EQ(Settings.OnePlacePerKeyboard, c.OnePlace);
    const std::vector<std::string> expected =
        c.Refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Refusal, RecordingReport::EndRequest};
    EXPECT_EQ(Report.Calls, expected);
  }
}

TEST_F(LoadSettingsTest, EveryPlayerWhoPlaysHasTheirTableAndTheOthersAreNeverRead) {
  std::string text = "[settings]\nplayers=7\n";
  for (int number = 8; number >= 1; --number)
    text += "[player" + std::to_string(number) + "]\n" + std::to_string(64 + number) + "=" + std::to_string(111 + number) + "\n";
  text += "[player8]\n";
  Load(text + "[player8]\n65=zz\n");
  for (std::size_t index = 0; index < 7; ++index) {
    const int number = static_cast<int>(index) + 1;
    EXPECT_EQ(SlotsOf(Settings.Table(PlayerAt(index))),
              (std::vector<Slot>{{static_cast<uint16_t>(64 + number), static_cast<uint16_t>(111 + number)}}));
  }
  EXPECT_TRUE(SlotsOf(Settings.Table(Player::Eight)).empty());
  EXPECT_TRUE(Report.Calls.empty());
}

// The slots that a text fills, player by player, and what it reports: one
// reading of the file, which every player's table comes from.
struct PlayerSlots {
  Player Owner;
  std::vector<Slot> Slots;
};

struct TextToSlotsCase {
  const char* Name;
  std::optional<std::string> Contents;  // none: no file, unless a fixture is named
  std::vector<PlayerSlots> Tables;      // every other player's table is empty
  std::vector<std::string> Refused;     // each reported with an end request, in order
  bool AskPlayer2 = false;
  const char* Fixture = nullptr;  // a file of tests/settings/fixtures in place of Contents
};

const TextToSlotsCase TextToSlotsCases[] = {
    {"MissingFileLeavesEverythingEmptyWithoutAReport", std::nullopt, {}, {}},
    {"EntriesFillSlotsInFileOrderForEachPlayer", "[player2]\n1=2\n[player1]\n65=66\n0x43=$44\n69 = 70\n",
     {{Player::One, {{65, 66}, {0x43, 0x44}, {69, 70}}}, {Player::Two, {{1, 2}}}},
     {}},  // without askplayer2, player 2's table is read all the same
    {"AFileWithOnlyPlayer1LeavesTheOthersEmpty", "[player1]\n65=66\n", {{Player::One, {{65, 66}}}}, {}},
    {"DifferentTextsForOneCodeFillTwoSlotsAndTheFirstWins", "[player1]\n65=66\n0x41=67\n",
     {{Player::One, {{65, 66}, {65, 67}}}}, {}},
    {"TargetIsCutAfterSixteenCharactersSourceIsReadWhole",
     "[player1]\n"
     "1=65              x\n"  // the letter is the 17th character
     "2=00000000000000065\n"  // 15 zeros, then 65: only "0000000000000006" is read
     "00000000000000065=3\n"
     "4=0x00000000000000041\n"  // cut to "0x" and 14 zeros
     "0x000000000000004142=5\n",  // a key's prefixed form reads 16 digits
     {{Player::One, {{1, 65}, {2, 6}, {65, 3}, {4, 0}, {65, 5}}}},
     {}},
    {"EmptyValueIsReportedAndTheRestIsStillRead", "[player1]\n65=\n66=67\n", {{Player::One, {{65, 0}, {66, 67}}}},
     {""}},
    // Both sides of a slot are stored even when one is refused.
    {"EveryRefusedTextIsReportedSourceFirstEntriesInOrderPlayer1First",
     "[player2]\n"
     "p2a=1\n"
     "2=p2b\n"
     "[player1]\n"
     "p1a=p1b\n"
     "3=4\n"
     "p1c=5\n",
     {{Player::One, {{0, 0}, {3, 4}, {0, 5}}}, {Player::Two, {{0, 1}, {2, 0}}}},
     {"p1a", "p1b", "p1c", "p2a", "p2b"}},
    {"LinesWithoutEqualsAndCommentsTakeNoSlot", "[player1]\n65=66\n; comment\nnonsense\n67=68\n",
     {{Player::One, {{65, 66}, {67, 68}}}}, {}},
    {"QuotesAroundAValueAreDropped", "[player1]\n65=\"66\"\n67='68'\n", {{Player::One, {{65, 66}, {67, 68}}}}, {}},
    // Each repeated key takes a slot of its own, with the value of its first
    // line, so the first line wins as it would in the table anyway.
    {"RepeatedKeysTakeSlotsWithTheFirstValue", "[player1]\n65=66\n65=67\n", {{Player::One, {{65, 66}, {65, 66}}}},
     {}},
    {"ASettingsFileAsAPlayerWritesIt", std::nullopt,
     {{Player::One, {{0x26, 0x57}, {0x25, 0x41}, {0x28, 0x53}, {0x27, 0x44}}},
      {Player::Two, {{38, 73}, {37, 74}, {40, 75}, {39, 76}}}},
     {}, true, "two_players.ini"},
    {"AUnicodeFileAsNotepadSavesIt", std::nullopt, {{Player::One, {{0x0D, 0x20}, {0x41, 66}}}}, {}, true,
     "unicode_notepad.ini"},
};

// Every player's table holds the case's slots, in slot order, and answers
// each key as its first slot of that key says.
TEST_F(LoadSettingsTest, ATextFillsTheSlotsOfEachPlayersTableAndReportsWhatItRefuses) {
  for (const TextToSlotsCase& c : TextToSlotsCases) {
    SCOPED_TRACE(c.Name);
    Report = RecordingReport();
    if (c.Fixture != nullptr) {
      Load(Fixture(c.Fixture));
    } else if (c.Contents) {
      Load(*c.Contents);
    } else {
      Load(MemorySettingsFile());
    }
    EXPECT_EQ(Reads, 1);
    EXPECT_EQ(Settings.AskPlayer2, c.AskPlayer2);
    std::vector<std::string> reports;
    for (const std::string& text : c.Refused) reports.insert(reports.end(), {Refused(text), RecordingReport::EndRequest});
    EXPECT_EQ(Report.Calls, reports);
    for (std::size_t index = 0; index < MaxPlayers; ++index) {
      SCOPED_TRACE("player " + std::to_string(index + 1));
      std::vector<Slot> expected;
      for (const PlayerSlots& table : c.Tables)
        if (IndexOf(table.Owner) == index) expected = table.Slots;
      const PlayerKeyMap& map = Settings.Tables[index];
      EXPECT_EQ(SlotsOf(map), expected);
      for (uint16_t key = 1; key <= 0xFF; ++key) {
        const auto first = std::find_if(expected.begin(), expected.end(), [&](const Slot& s) { return s.Source == key; });
        EXPECT_EQ(LookupMappedKey(map, key), first == expected.end() ? 0 : first->Target) << key;
      }
    }
  }
}

std::string Section(const std::string& name, int entries, int firstKey) {
  std::string text = "[" + name + "]\n";
  for (int i = 0; i < entries; ++i) text += std::to_string(firstKey + i) + "=" + std::to_string(1000 + i) + "\n";
  return text;
}

TEST_F(LoadSettingsTest, ExactlyThirtyTwoEntriesFillEverySlot) {
  Load(Section("player1", 32, 1));
  const PlayerKeyMap& map = Settings.Table(Player::One);
  for (std::size_t i = 0; i < KeyMapSlots; ++i) {
    EXPECT_EQ(map.Source[i], i + 1);
    EXPECT_EQ(map.Target[i], 1000 + i);
  }
}

TEST_F(LoadSettingsTest, EntriesBeyondTheThirtySecondAreIgnoredUnread) {
  // The 33rd entry would be refused; it is never parsed.
  Load(Section("player1", 32, 1) + "bad=worse\n" + Section("player2", 40, 100));
  EXPECT_EQ(Settings.Table(Player::One).Source[31], 32);
  EXPECT_EQ(LookupMappedKey(Settings.Table(Player::Two), 131), 1031);
  EXPECT_EQ(LookupMappedKey(Settings.Table(Player::Two), 132), 0);  // the 33rd entry of player 2
  EXPECT_TRUE(Report.Calls.empty());
}

// A player is told where the text stands: its section, the entry as
// written, and its line.
TEST_F(LoadSettingsTest, ARefusedTextComesWithItsPlace) {
  Load("[player1]\n; a comment\n65 = 0x41 and then some more\n[player2]\nzz=0x4y\n");
  ASSERT_EQ(Report.Refused.size(), 3u);
  const RefusedText& value = Report.Refused[0];
  EXPECT_EQ(value.Section, "player1");
  EXPECT_EQ(value.Key, "65");
  EXPECT_EQ(value.Value, "0x41 and then some more");
  EXPECT_EQ(value.Line, 3);
  EXPECT_EQ(value.Text, "0x41 and then so");
  EXPECT_EQ(Report.Refused[1].Section, "player2");
  EXPECT_EQ(Report.Refused[1].Line, 5);
  EXPECT_EQ(Report.Refused[1].Text, "zz");
  EXPECT_EQ(Report.Refused[2].Text, "0x4y");
}

}  // namespace
