// What the Linux program takes from the settings file at its start: the
// players' key tables, shared with the Windows program, and its own "grab"
// and pad tables, in one reading.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "key_maps.h"
#include "linux_settings_program.h"
#include "load_settings.h"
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

TEST_F(LinuxSettingsLoad, ReadsBothPadTablesSlotBySlot) {
  Load("[pad2]\n0x26=ls-up\n40 = DPAD-DOWN\n[pad1]\n87=ls-up\n65=ls-left\n32=a\n0x10=lt\n");
  EXPECT_TRUE(Report.Calls.empty());
  const PlayerPadMap& p1 = Settings.Pads.Pad(Player::One);
  EXPECT_EQ(p1.Source[0], 87);
  EXPECT_EQ(p1.Control[0], PadControl::LeftStickUp);
  EXPECT_EQ(p1.Source[3], 0x10);
  EXPECT_EQ(p1.Control[3], PadControl::LeftTrigger);
  EXPECT_EQ(LookupPadControl(p1, 32), PadControl::A);
  EXPECT_EQ(LookupPadControl(p1, 0x26), PadControl::None);
  EXPECT_EQ(LookupPadControl(Settings.Pads.Pad(Player::Two), 0x26), PadControl::LeftStickUp);
  EXPECT_EQ(LookupPadControl(Settings.Pads.Pad(Player::Two), 40), PadControl::DpadDown);
  EXPECT_TRUE(HasPadControls(p1));
}

TEST_F(LinuxSettingsLoad, NoSectionsNoPads) {
  Load("[player1]\n87=38\n");
  EXPECT_FALSE(HasPadControls(Settings.Pads.Pad(Player::One)));
  EXPECT_FALSE(HasPadControls(Settings.Pads.Pad(Player::Two)));
  EXPECT_FALSE(Settings.Grab);
  MemorySettingsFile none;
  EXPECT_FALSE(HasPadControls(LoadSettings(none, Report, LinuxSettingsProgram()).Pads.Pad(Player::One)));
  EXPECT_TRUE(Report.Calls.empty());
}

TEST_F(LinuxSettingsLoad, RefusedKeysAndNamesAreReportedWithTheirPlace) {
  Load("[pad1]\n87=jump\nW=a\n\n65=a\n[pad2]\nfoo=bar\n38=\n");
  const std::vector<std::string> expected = {
      "no pad control named jump", "<end>", "Cant convert this number: W", "<end>",
      "Cant convert this number: foo", "<end>", "no pad control named bar", "<end>",
      "no pad control given", "<end>"};
  EXPECT_EQ(Report.Calls, expected);
  ASSERT_EQ(Report.Refused.size(), 5u);
  EXPECT_EQ(Report.Refused[0].Section, "pad1");
  EXPECT_EQ(Report.Refused[0].Key, "87");
  EXPECT_EQ(Report.Refused[0].Value, "jump");
  EXPECT_EQ(Report.Refused[0].Line, 2);
  EXPECT_EQ(Report.Refused[3].Section, "pad2");
  EXPECT_EQ(Report.Refused[3].Line, 7);
  EXPECT_EQ(Report.Refused[4].Line, 8);
  // A refused entry works nothing; the good one after it still does.
  EXPECT_EQ(LookupPadControl(Settings.Pads.Pad(Player::One), 87), PadControl::None);
  EXPECT_EQ(LookupPadControl(Settings.Pads.Pad(Player::One), 65), PadControl::A);
}

TEST_F(LinuxSettingsLoad, OnlyTheFirst32EntriesAreRead) {
  std::string text = "[pad1]\n";
  for (int key = 1; key <= 33; ++key) text += std::to_string(key) + "=a\n";
  text += "x=jump\n";
  Load(text);
  EXPECT_TRUE(Report.Calls.empty());
  EXPECT_EQ(LookupPadControl(Settings.Pads.Pad(Player::One), 32), PadControl::A);
  EXPECT_EQ(LookupPadControl(Settings.Pads.Pad(Player::One), 33), PadControl::None);
}

TEST_F(LinuxSettingsLoad, FirstSlotOfARepeatedKeyWins) {
  Load("[pad1]\n87=a\n0x57=b\n");
  EXPECT_EQ(LookupPadControl(Settings.Pads.Pad(Player::One), 87), PadControl::A);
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
