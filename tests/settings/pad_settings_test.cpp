#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "linux_settings.h"
#include "pad_control_names.h"
#include "settings_recorders.h"

namespace {

struct NameCase {
  const char* Text;
  PadControl Control;
};

const NameCase NameCases[] = {
    {"a", PadControl::A},
    {"B", PadControl::B},
    {" x ", PadControl::X},
    {"Y\t", PadControl::Y},
    {"lb", PadControl::LeftBumper},
    {"RB", PadControl::RightBumper},
    {"lt", PadControl::LeftTrigger},
    {"rt", PadControl::RightTrigger},
    {"back", PadControl::Back},
    {"Start", PadControl::Start},
    {"GUIDE", PadControl::Guide},
    {"ls", PadControl::LeftStickClick},
    {"rs", PadControl::RightStickClick},
    {"dpad-up", PadControl::DpadUp},
    {"DPad-Down", PadControl::DpadDown},
    {"dpad-left", PadControl::DpadLeft},
    {"dpad-right", PadControl::DpadRight},
    {"ls-up", PadControl::LeftStickUp},
    {"ls-down", PadControl::LeftStickDown},
    {"ls-left", PadControl::LeftStickLeft},
    {"LS-RIGHT", PadControl::LeftStickRight},
    {"rs-up", PadControl::RightStickUp},
    {"rs-down", PadControl::RightStickDown},
    {"rs-left", PadControl::RightStickLeft},
    {"rs-right", PadControl::RightStickRight},
};

TEST(PadControlNames, EveryNameReadsWithoutRegardToCase) {
  for (const NameCase& c : NameCases) {
    const std::optional<PadControl> control = ParsePadControl(c.Text);
    ASSERT_TRUE(control.has_value()) << c.Text;
    EXPECT_EQ(*control, c.Control) << c.Text;
  }
  // And every control's own name reads back as that control.
  for (std::size_t i = 1; i < PadControlCount; ++i) {
    const auto control = static_cast<PadControl>(i);
    EXPECT_EQ(ParsePadControl(PadControlName(control)), control) << PadControlName(control);
  }
}

TEST(PadControlNames, OtherTextsNameNoControl) {
  for (const char* text : {"", "  ", "jump", "a1", "dpad", "dpad-", "dpad up", "ls-upp", "l", "button a", "rt2",
                           "lsup", "0", "\xC3\xA4"}) {
    EXPECT_FALSE(ParsePadControl(text).has_value()) << text;
  }
}

class LoadLinuxSettingsTest : public ::testing::Test {
 protected:
  void Load(const std::string& contents) {
    MemorySettingsFile file(contents);
    Settings = LoadLinuxSettings(file, Report);
  }
  LinuxSettings Settings;
  RecordingReport Report;
};

TEST_F(LoadLinuxSettingsTest, ReadsBothPadTablesSlotBySlot) {
  Load("[pad2]\n0x26=ls-up\n40 = DPAD-DOWN\n[pad1]\n87=ls-up\n65=ls-left\n32=a\n0x10=lt\n");
  EXPECT_TRUE(Report.Calls.empty());
  const PlayerPadMap& p1 = Settings.Pads.Pad1;
  EXPECT_EQ(p1.Source[0], 87);
  EXPECT_EQ(p1.Control[0], PadControl::LeftStickUp);
  EXPECT_EQ(p1.Source[3], 0x10);
  EXPECT_EQ(p1.Control[3], PadControl::LeftTrigger);
  EXPECT_EQ(LookupPadControl(p1, 32), PadControl::A);
  EXPECT_EQ(LookupPadControl(p1, 0x26), PadControl::None);
  EXPECT_EQ(LookupPadControl(Settings.Pads.Pad2, 0x26), PadControl::LeftStickUp);
  EXPECT_EQ(LookupPadControl(Settings.Pads.Pad2, 40), PadControl::DpadDown);
  EXPECT_TRUE(HasPadControls(p1));
}

TEST_F(LoadLinuxSettingsTest, NoSectionsNoPads) {
  Load("[player1]\n87=38\n");
  EXPECT_FALSE(HasPadControls(Settings.Pads.Pad1));
  EXPECT_FALSE(HasPadControls(Settings.Pads.Pad2));
  EXPECT_FALSE(Settings.Grab);
  MemorySettingsFile none;
  EXPECT_FALSE(HasPadControls(LoadLinuxSettings(none, Report).Pads.Pad1));
  EXPECT_TRUE(Report.Calls.empty());
}

TEST_F(LoadLinuxSettingsTest, RefusedKeysAndNamesAreReportedWithTheirPlace) {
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
  EXPECT_EQ(LookupPadControl(Settings.Pads.Pad1, 87), PadControl::None);
  EXPECT_EQ(LookupPadControl(Settings.Pads.Pad1, 65), PadControl::A);
}

TEST_F(LoadLinuxSettingsTest, OnlyTheFirst32EntriesAreRead) {
  std::string text = "[pad1]\n";
  for (int key = 1; key <= 33; ++key) text += std::to_string(key) + "=a\n";
  text += "x=jump\n";
  Load(text);
  EXPECT_TRUE(Report.Calls.empty());
  EXPECT_EQ(LookupPadControl(Settings.Pads.Pad1, 32), PadControl::A);
  EXPECT_EQ(LookupPadControl(Settings.Pads.Pad1, 33), PadControl::None);
}

TEST_F(LoadLinuxSettingsTest, FirstSlotOfARepeatedKeyWins) {
  Load("[pad1]\n87=a\n0x57=b\n");
  EXPECT_EQ(LookupPadControl(Settings.Pads.Pad1, 87), PadControl::A);
}

TEST_F(LoadLinuxSettingsTest, GrabIsOnOnlyForOne) {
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
