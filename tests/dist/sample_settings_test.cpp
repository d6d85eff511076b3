// The sample settings file shipped beside the program: it must load without
// a single error box, and every entry must do what the comment above it
// tells the players.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "key_code_table.h"
#include "key_maps.h"
#include "load_settings.h"
#include "project_file.h"
#include "player.h"
#include "settings_entries.h"
#include "settings_recorders.h"

namespace {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct CommentedEntry {
  int Line;
  std::string From, To;  // key names as docs/key-codes.md writes them
};

struct SampleLayout {
  std::vector<CommentedEntry> Tables[MaxPlayers];  // each player's, in slot order
  std::vector<std::string> Problems;
};

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Pairs every entry of the player sections with the comment line right above
// it, which reads "; <key> -> <key>: what it does".
SampleLayout ReadCommentedEntries(const std::string& text) {
  SampleLayout layout;
  std::istringstream lines(text);
  std::string line, section, comment;
  for (int number = 1; std::getline(lines, line); ++number) {
    line = Trimmed(line);
    if (line.empty()) continue;
    if (line[0] == '[') {
      section = line;
      comment.clear();
      continue;
    }
    if (line[0] == ';') {
      comment = line;
      continue;
    }
    std::vector<CommentedEntry>* entries = nullptr;
    for (std::size_t index = 0; index < MaxPlayers; ++index) {
      if (section == "[" + std::string(PlayerSectionName(PlayerAt(index))) + "]") entries = &layout.Tables[index];
    }
    if (entries == nullptr) continue;
    const auto arrow = comment.find(" -> ");
    const auto colon = comment.find(':', arrow == std::string::npos ? 0 : arrow);
    if (comment.rfind("; ", 0) != 0 || arrow == std::string::npos || colon == std::string::npos) {
      layout.Problems.push_back("line " + std::to_string(number) +
                                ": no \"; <key> -> <key>: ...\" comment above the entry");
    } else {
      entries->push_back({number, comment.substr(2, arrow - 2),
                          comment.substr(arrow + 4, colon - arrow - 4)});
    }
    comment.clear();
  }
  return layout;
}

// A SettingsFile that reads the sample from the source tree.
class SampleFile final : public SettingsFile {
 public:
  bool ReadSettingsFile(std::string& contents) override {
    contents = ReadWholeFile(ProjectFile("dist/keyforker.ini"));
    return !contents.empty();
  }
};

class SampleSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    SampleFile file;
    Settings = LoadSettings(file, Report).Routing;

    std::ifstream page(ProjectFile("docs/key-codes.md"));
    ASSERT_TRUE(page) << "cannot open docs/key-codes.md";
    for (const KeyCodeRow& row : ReadKeyCodeRows(page)) {
      uint32_t code = 0;
      if (ReadDecimalCode(row.Decimal, code)) CodeOfKey[row.Key] = static_cast<uint16_t>(code);
    }
    Layout = ReadCommentedEntries(ReadWholeFile(ProjectFile("dist/keyforker.ini")));
  }

  RoutingSettings Settings;
  RecordingReport Report;
  std::map<std::string, uint16_t> CodeOfKey;
  SampleLayout Layout;
};

TEST_F(SampleSettings, LoadsWithoutAnErrorBoxAndAsksPlayer2ForAKeyboard) {
  EXPECT_TRUE(Report.Calls.empty()) << Report.Calls.front();
  EXPECT_TRUE(Settings.AskPlayer2);
}

TEST_F(SampleSettings, EverySlotHoldsWhatItsCommentSays) {
  ASSERT_TRUE(Layout.Problems.empty()) << Layout.Problems.front();
  ASSERT_FALSE(Layout.Tables[IndexOf(Player::One)].empty());
  ASSERT_FALSE(Layout.Tables[IndexOf(Player::Two)].empty());
  for (std::size_t index = 0; index < Settings.Players; ++index) {
    const std::vector<CommentedEntry>& entries = Layout.Tables[index];
    const PlayerKeyMap& table = Settings.Tables[index];
    for (std::size_t slot = 0; slot < KeyMapSlots; ++slot) {
      SCOPED_TRACE("player " + std::to_string(index + 1) + " slot " + std::to_string(slot));
      if (slot >= entries.size()) {
        EXPECT_EQ(table.Source[slot], 0);
        EXPECT_EQ(table.Target[slot], 0);
        continue;
      }
      const CommentedEntry& entry = entries[slot];
      SCOPED_TRACE("line " + std::to_string(entry.Line));
      ASSERT_TRUE(CodeOfKey.count(entry.From)) << "'" << entry.From << "' is not in key-codes.md";
      ASSERT_TRUE(CodeOfKey.count(entry.To)) << "'" << entry.To << "' is not in key-codes.md";
      EXPECT_EQ(table.Source[slot], CodeOfKey[entry.From]) << entry.From;
      EXPECT_EQ(table.Target[slot], CodeOfKey[entry.To]) << entry.To;
    }
  }
}

// The players type the same keys; the game can tell them apart only when
// every key sent is one of a kind and none is a key the players type.
TEST_F(SampleSettings, GivesTheGameDistinctKeysForEachPlayer) {
  std::set<uint16_t> typed, sent;
  for (std::size_t index = 0; index < Settings.Players; ++index) {
    const PlayerKeyMap& table = Settings.Tables[index];
    for (std::size_t slot = 0; slot < KeyMapSlots; ++slot) {
      if (table.Source[slot] == 0) continue;
      typed.insert(table.Source[slot]);
      EXPECT_TRUE(sent.insert(table.Target[slot]).second)
          << "key " << table.Target[slot] << " is sent for two entries";
    }
  }
  for (const uint16_t key : sent) EXPECT_EQ(typed.count(key), 0u) << "key " << key << " is typed and sent";
  EXPECT_EQ(sent.count(0), 0u) << "an entry sends nothing";
}

}  // namespace
