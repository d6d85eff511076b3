// --check speaks of the Linux program: the keys it reads and sends, what it
// does with a refused text, and text from the file made safe for a terminal.
#include "linux_settings_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "project_file.h"
#include "settings_check.h"
#include "settings_review.h"

namespace {

std::string LinuxCheck(const std::string& file) { return FormatSettingsCheck(file, LinuxSettingsProgram()); }

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(LinuxSettingsCheck, KeysTheProgramCannotReadOrSendDoNothingAndAreFindings) {
  const struct {
    std::string File;
    std::string Entry;    // the table's line, with its effect
    std::string Finding;  // "" for none
  } cases[] = {
      {"[player1]\n0x5B=0x41\n", "(91, 0x5B) -> A (65, 0x41)  [does nothing: the typed key never arrives]",
       "line 2: typed key (91, 0x5B) never arrives: the Linux program reads no key as this code"},
      {"[player1]\n0x41=0xE2\n", "A (65, 0x41) -> ",
       "line 2: key to send "},
      {"[player1]\n0xA1=0x41\n", "[does nothing: the typed key never arrives]",
       "never arrives: the Linux program reads either Shift key as Shift (16)"},
      // The left and right codes are sent as the keys of their side.
      {"[player1]\n0x41=0xA1\n", "A (65, 0x41) -> Right Shift (161, 0xA1)  [takes effect]", ""},
      // Arrows go out as arrows: no keypad twin to warn of.
      {"[player1]\n0x41=0x26\n", "A (65, 0x41) -> Up arrow (38, 0x26)  [takes effect]", ""},
      {"[player1]\n0x41=0x87\n", "A (65, 0x41) -> F24 (135, 0x87)  [takes effect]", ""},
  };
  for (const auto& c : cases) {
    const std::string text = LinuxCheck(c.File);
    EXPECT_TRUE(Has(text, c.Entry)) << c.File << "\n" << text;
    if (c.Finding.empty()) {
      EXPECT_TRUE(Has(text, "No findings.")) << c.File << "\n" << text;
    } else {
      EXPECT_TRUE(Has(text, c.Finding)) << c.File << "\n" << text;
    }
  }
  const std::string unsent = LinuxCheck("[player1]\n0x41=0xE2\n");
  EXPECT_TRUE(Has(unsent, "is never sent: the Linux program has no key for this code")) << unsent;
  EXPECT_TRUE(Has(unsent, "[does nothing: the key to send is never sent]")) << unsent;
  // The Windows program sends it, and reads the arrow's twin trouble.
  EXPECT_TRUE(Has(FormatSettingsCheck("[player1]\n0x41=0xE2\n"), "[takes effect]"));
  EXPECT_TRUE(Has(FormatSettingsCheck("[player1]\n0x41=0x26\n"), "without the extended mark"));
}

// A key that is never sent is no key the game could confuse.
TEST(LinuxSettingsCheck, KeyNeverSentIsNoKeyBothPlayersSend) {
  const std::vector<SettingsFinding> findings =
      ReviewSettings("[player1]\n0x41=0xE2\n[player2]\n0x41=0xE2\n", LinuxSettingsProgram());
  ASSERT_EQ(findings.size(), 2u);
  for (const SettingsFinding& finding : findings) EXPECT_EQ(finding.Kind, SettingsFindingKind::KeyNeverSent);
}

TEST(LinuxSettingsCheck, RefusedTextIsSaidAsTheLinuxProgramDoesIt) {
  const std::string text = LinuxCheck("[player1]\n65=zz\n");
  EXPECT_TRUE(Has(text, "[refused: the program prints the text with its place and ends before opening any device]"))
      << text;
  EXPECT_TRUE(Has(text, "line 2: Cant convert this number: zz")) << text;
  EXPECT_TRUE(Has(text, "\nkeyforker would print each refused text with its place and end before opening any device.\n"))
      << text;
  EXPECT_FALSE(Has(text, "box")) << text;
  EXPECT_TRUE(SettingsWouldBeRefused(ReviewSettings("[player1]\n65=zz\n", LinuxSettingsProgram())));
}

// A file could hold escapes that recolour the terminal or move its cursor:
// every control character from it is shown as \xNN, the lines stay lines.
TEST(LinuxSettingsCheck, ControlCharactersFromTheFileAreShownEscaped) {
  const std::string text = LinuxCheck("[player1]\nq\x1B[2J=65\n66=7\a7\x7F\n[player2]\n65\x1B]0;x\x07\n");
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte != 0x7F)) << "raw byte " << int(byte) << " in\n" << text;
  }
  EXPECT_TRUE(Has(text, "\"q\\x1B[2J\" (no number)")) << text;
  EXPECT_TRUE(Has(text, "Cant convert this number: 7\\x077\\x7F")) << text;
  EXPECT_EQ(text.back(), '\n');
}

TEST(LinuxSettingsCheck, SampleSettingsHaveNoFindingForTheLinuxProgram) {
  std::ifstream file(ProjectFile("dist/keyforker.ini"), std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  ASSERT_FALSE(bytes.str().empty());
  const std::vector<SettingsFinding> findings = ReviewSettings(bytes.str(), LinuxSettingsProgram());
  for (const SettingsFinding& finding : findings) ADD_FAILURE() << "line " << finding.Line << ": " << finding.Message;
}

}  // namespace
