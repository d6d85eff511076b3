#include "key_code.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>


namespace {

struct KeyCodeCase {
  std::string Text;
  uint16_t Code;
};

const KeyCodeCase AcceptedTexts[] = {
    {"0", 0x0000},
    {"65", 0x0041},
    {"0x41", 0x0041},
    {"0X1b", 0x001B},
    {"$41", 0x0041},
    {"x41", 0x0041},
    {"X41", 0x0041},
    {"+$41", 0x0041},
    {"-0x41", 0xFFBF},  // the sign comes first, so the whole text goes to the integer rule
    {"0041", 0x0029},
    {"-1", 0xFFFF},
    {"65536", 0x0000},
    {"0x10041", 0x0041},
    {"0xFFFFFFFF", 0xFFFF},
    {"2147483647", 0xFFFF},
    {"-2147483648", 0x0000},
    {"  65\t", 0x0041},
    {std::string("\0\x01\x1f 65 \r\n", 9), 0x0041},  // every code 0 to 32 is trimmed
    {"0x" + std::string(14, '0') + "41", 0x0041},     // 16 characters after the prefix
    {"0x" + std::string(15, '0') + "41", 0x0004},     // the 17th is never read
    {"0x00000000000000AB!!junk", 0x00AB},             // nor is anything after the 16th
    {"0x0000000000000041 1", 0x0041},
    // The upper-case prefix is the same prefix, with the same cut.
    {"0X" + std::string(15, '0') + "41", 0x0004},
    {"0X00000000000000AB!!junk", 0x00AB},
};

TEST(ParseKeyCode, ConvertsEveryNumberForm) {
  for (const KeyCodeCase& c : AcceptedTexts) {
    EXPECT_EQ(ParseKeyCode(c.Text), c.Code) << '"' << c.Text << '"';
  }
}

struct RefusedCase {
  std::string Text;
  std::string Shown;  // the text as the message shows it
};

const RefusedCase RefusedTexts[] = {
    {"2147483648", "2147483648"},
    {"0x100000000", "0x100000000"},
    {"", ""},
    {"   \t ", ""},
    {"0x", "0x"},
    {"$", "$"},
    {"0x-41", "0x-41"},
    {"0x 41", "0x 41"},
    {"--1", "--1"},
    {"+-1", "+-1"},
    {"6 5", "6 5"},
    {"1.0", "1.0"},
    {"41k", "41k"},
    {"00x41", "00x41"},
    {"  0xZZ ", "0xZZ"},
    {"\t-0x\r\n", "-0x"},
    {"0x+1", "0x+1"},
};

// A refused text has no value; a report of it shows the text trimmed.
TEST(ParseKeyCode, RefusedTextHasNoValueAndIsShownTrimmed) {
  for (const RefusedCase& c : RefusedTexts) {
    EXPECT_EQ(ParseKeyCode(c.Text), std::nullopt) << '"' << c.Text << '"';
    EXPECT_EQ(TrimKeyCodeText(c.Text), c.Shown) << '"' << c.Text << '"';
  }
}

}  // namespace
