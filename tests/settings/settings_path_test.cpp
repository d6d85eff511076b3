#include "settings_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool NoLeadBytes(unsigned char) { return false; }

// The lead bytes of code page 932 (Shift JIS), whose second bytes include
// the backslash (0x5C) and letters, but never a dot or a colon.
bool ShiftJisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

struct PathCase {
  std::string Program;
  std::string Settings;
};

const PathCase SingleByteCases[] = {
    {"C:\\Games\\tool.exe", "C:\\Games\\tool.ini"},
    {"C:\\Games\\a.b.exe", "C:\\Games\\a.b.ini"},                  // only the last dot
    {"C:\\Games.old\\tool", "C:\\Games.old\\tool.ini"},            // the dot is in a folder
    {"C:\\Games\\tool.", "C:\\Games\\tool.ini"},                   // a final dot alone
    {"C:\\Games\\.exe", "C:\\Games\\.ini"},
    {"C:tool.exe", "C:tool.ini"},
    {"C:tool", "C:tool.ini"},                                       // the colon comes last
    {"C:.x", "C:.ini"},
    {"tool.exe", "tool.ini"},
    {"tool", "tool.ini"},
    {"", ".ini"},
    {"\\\\server\\share.d\\tool.EXE", "\\\\server\\share.d\\tool.ini"},
    {"C:\\a/b.c/tool", "C:\\a/b.ini"},                              // a slash is no separator here
    {"C:\\Games\\tool.exe:stream", "C:\\Games\\tool.exe:stream.ini"},
};

TEST(SettingsPathFor, ReplacesTheExtensionAfterTheLastDotBackslashOrColon) {
  for (const PathCase& c : SingleByteCases) {
    EXPECT_EQ(SettingsPathFor(c.Program, NoLeadBytes), c.Settings) << c.Program;
    EXPECT_EQ(SettingsPathFor(c.Program, nullptr), c.Settings) << c.Program;
  }
}

const PathCase DoubleByteCases[] = {
    // "\x95\x5C" is one character (U+8868) whose second byte is a backslash.
    // It separates nothing, so the dot before it is the last separator.
    {"C:\\d.x\x95\\tool", "C:\\d.ini"},
    {"C:\\d.x\x95\\tool.exe", "C:\\d.x\x95\\tool.ini"},
    // A lead byte at the very end has no second byte to skip.
    {"C:\\tool.exe\x95", "C:\\tool.ini"},
    // Single-byte katakana (0xA1 to 0xDF) are no lead bytes.
    {"C:\\d.x\xB1\\tool", "C:\\d.x\xB1\\tool.ini"},
};

TEST(SettingsPathFor, SecondBytesOfDoubleByteCharactersNeverCount) {
  for (const PathCase& c : DoubleByteCases) {
    EXPECT_EQ(SettingsPathFor(c.Program, ShiftJisLeadByte), c.Settings) << c.Program;
  }
}

}  // namespace
