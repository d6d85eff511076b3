// What the Linux program takes from the settings file at its start: the
// players' key tables, shared with the Windows program, and its own "grab"
// and pad tables, in one reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "key_maps.h"
#include "linux_settings_program.h"
#include "load_settings.h"
#include "pad_control_names.h"
#include "player.h"
#include "settings_recorders.h"

namespace {

class LinuxSettingsLoad : public ::testing::Test {
 protected:
  void Load(const std::string& contents) {
    MemorySettingsFile file(contents);
    Settings = LoadSettings(file, Report, LinuxSettingsProgram());
    Reads = file.Reads;
  }
  ParsedSettings Settings{""};
  RecordingReport Report;
  int Reads = 0;
};

// One reading gives the start all it needs: the switches, the key tables
// and the pad tables.
TEST_F(LinuxSettingsLoad, OneReadingHoldsEverySettingAndTable) {
  Load("[settings]\naskplayer2=1\ngrab=1\n[player1]\n65=66\n[player2]\n67=68\n[pad1]\n87=a\n[pad2]\n38=b\n");
  EXPECT_EQ(Reads, 1);
  EXPECT_TRUE(Report.Calls.empty());
  EXPECT_TRUE(Settings.AskPlayer2);
  EXPECT_TRUE(Settings.Routing.AskPlayer2);
  EXPECT_TRUE(Settings.Grab);
  EXPECT_EQ(LookupMappedKey(Settings.Routing.Table(Player::One), 65), 66);
  EXPECT_EQ(LookupMappedKey(Settings.Routing.Table(Player::Two), 67), 68);
  EXPECT_EQ(LookupPadControl(Settings.Pads.Pad(Player::One), 87), PadControl::A);
  EXPECT_EQ(LookupPadControl(Settings.Pads.Pad(Player::Two), 38), PadControl::B);
}

// The Windows program reads no pad table: a text there that the Linux
// program refuses costs it nothing.
TEST_F(LinuxSettingsLoad, OnlyTheProgramThatReadsPadsIsEndedByThem) {
  const std::string text = "[player1]\n65=66\n[pad1]\n87=jump\n";
  Load(text);
  EXPECT_EQ(Report.Calls, (std::vector<std::string>{"no pad control named jump", RecordingReport::EndRequest}));
  RecordingReport windows;
  MemorySettingsFile file(text);
  const ParsedSettings read = LoadSettings(file, windows);
  EXPECT_TRUE(windows.Calls.empty());
  EXPECT_EQ(LookupMappedKey(read.Routing.Table(Player::One), 65), 66);
}

// A pad slot as the loader fills it.
struct PadSlot {
  uint16_t Source;
  PadControl Control;
  bool operator==(const PadSlot& o) const { return Source == o.Source && Control == o.Control; }
};

std::ostream& operator<<(std::ostream& os, const PadSlot& s) {
  return os << "{" << s.Source << ", " << PadControlName(s.Control) << "}";
}

// A player's pad table as a list of its slots, up to the last filled one.
std::vector<PadSlot> PadSlotsOf(const PlayerPadMap& map) {
  std::vector<PadSlot> slots;
  for (std::size_t i = 0; i < KeyMapSlots; ++i) slots.push_back({map.Source[i], map.Control[i]});
  while (!slots.empty() && slots.back() == PadSlot{0, PadControl::None}) slots.pop_back();
  return slots;
}

struct PlayerPadSlots {
  Player Owner;
  std::vector<PadSlot> Slots;
};

// The pad slots that a text fills, player by player, and the report's
// messages: the loader reads the pad tables as it reads the key tables.
struct PadTextCase {
  const char* Name;
  std::optional<std::string> Contents;  // none: no file
  std::vector<PlayerPadSlots> Pads;     // every other player's pad table is empty
  std::vector<std::string> Reports;
};

std::string ThirtyThreeEntries() {
  std::string text = "[pad1]\n";
  for (int key = 1; key <= 33; ++key) text += std::to_string(key) + "=a\n";
  return text + "x=jump\n";
}

std::vector<PadSlot> ThirtyTwoSlots() {
  std::vector<PadSlot> slots;
  for (uint16_t key = 1; key <= 32; ++key) slots.push_back({key, PadControl::A});
  return slots;
}

const PadTextCase PadTextCases[] = {
    {"ReadsEachPadTableSlotBySlot", "[pad2]\n0x26=ls-up\n40 = DPAD-DOWN\n[pad1]\n87=ls-up\n65=ls-left\n32=a\n0x10=lt\n",
     {{Player::One,
       {{87, PadControl::LeftStickUp}, {65, PadControl::LeftStickLeft}, {32, PadControl::A},
        {0x10, PadControl::LeftTrigger}}},
      {Player::Two, {{0x26, PadControl::LeftStickUp}, {40, PadControl::DpadDown}}}},
     {}},
    {"NoSectionsNoPads", "[player1]\n87=38\n", {}, {}},
    {"NoFileNoPads", std::nullopt, {}, {}},
    // A refused entry works nothing; the good one after it still does.
    {"RefusedKeysAndNamesAreReported", "[pad1]\n87=jump\nW=a\n\n65=a\n[pad2]\nfoo=bar\n38=\n",
     {{Player::One, {{0, PadControl::None}, {0, PadControl::None}, {65, PadControl::A}}}},
     {"no pad control named jump", "<end>", "Cant convert this number: W", "<end>", "Cant convert this number: foo",
      "<end>", "no pad control named bar", "<end>", "no pad control given", "<end>"}},
    {"OnlyTheFirst32EntriesAreRead", ThirtyThreeEntries(), {{Player::One, ThirtyTwoSlots()}}, {}},
    {"FirstSlotOfARepeatedKeyWins", "[pad1]\n87=a\n0x57=b\n", {{Player::One, {{87, PadControl::A}, {87, PadControl::B}}}},
     {}},
};

// Every player's pad table holds the case's slots, answers each key as its
// first slot of that key says, and makes a pad exactly when it works one.
TEST_F(LinuxSettingsLoad, ATextFillsThePadSlotsOfEachPlayerAndReportsWhatItRefuses) {
  for (const PadTextCase& c : PadTextCases) {
    SCOPED_TRACE(c.Name);
    Report = RecordingReport();
    if (c.Contents) {
      Load(*c.Contents);
    } else {
      MemorySettingsFile none;
      Settings = LoadSettings(none, Report, LinuxSettingsProgram());
    }
    EXPECT_EQ(Report.Calls, c.Reports);
    EXPECT_FALSE(Settings.Grab);
    for (std::size_t index = 0; index < MaxPlayers; ++index) {
      SCOPED_TRACE("player " + std::to_string(index + 1));
      std::vector<PadSlot> expected;
      for (const PlayerPadSlots& pad : c.Pads)
        if (IndexOf(pad.Owner) == index) expected = pad.Slots;
      const PlayerPadMap& map = Settings.Pads.Pads[index];
      EXPECT_EQ(PadSlotsOf(map), expected);
      bool works = false;
      for (uint16_t key = 1; key <= 0xFF; ++key) {
        const auto first = std::find_if(expected.begin(), expected.end(), [&](const PadSlot& s) { return s.Source == key; });
        const PadControl control = first == expected.end() ? PadControl::None : first->Control;
        works = works || control != PadControl::None;
        EXPECT_EQ(LookupPadControl(map, key), control) << key;
      }
      EXPECT_EQ(HasPadControls(map), works);
    }
  }
}

// The report names where each refused text stands.
TEST_F(LinuxSettingsLoad, ARefusedPadTextComesWithItsPlace) {
  Load("[pad1]\n87=jump\nW=a\n\n65=a\n[pad2]\nfoo=bar\n38=\n");
  ASSERT_EQ(Report.Refused.size(), 5u);
  EXPECT_EQ(Report.Refused[0].Section, "pad1");
  EXPECT_EQ(Report.Refused[0].Key, "87");
  EXPECT_EQ(Report.Refused[0].Value, "jump");
  EXPECT_EQ(Report.Refused[0].Line, 2);
  EXPECT_EQ(Report.Refused[3].Section, "pad2");
  EXPECT_EQ(Report.Refused[3].Line, 7);
  EXPECT_EQ(Report.Refused[4].Line, 8);
}

TEST_F(LinuxSettingsLoad, GrabIsOnOnlyForOne) {
  const std::pair<const char*, bool> cases[] = {
      {"[settings]\ngrab=1\n", true},   {"[SETTINGS]\nGrab = \"0x1\"\n", true}, {"[settings]\ngrab=0\n", false},
      {"[settings]\ngrab=yes\n", false}, {"[settings]\ngrab=2\n", false},       {"[settings]\naskplayer2=1\n", false},
  };
  for (const auto& [contents, grab] : cases) {
    Load(contents);
    EXPECT_EQ(Settings.Grab, grab) << contents;
  }
}

}  // namespace
