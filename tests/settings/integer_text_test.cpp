#include "integer_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct Accepted {
  std::string Text;
  int32_t Value;
};

const Accepted AcceptedTexts[] = {
    {"0", 0},
    {"65", 65},
    {"0041", 41},  // leading zeros, no octal
    {"+7", 7},
    {"-1", -1},
    {"  12", 12},  // spaces at the very start only
    {"  -12", -12},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"00000000000000000000000000000042", 42},
    {"$41", 0x41},
    {"x41", 0x41},
    {"X41", 0x41},
    {"0x41", 0x41},
    {"0X41", 0x41},
    {"$aBcD", 0xABCD},
    {"+$41", 0x41},
    {"-$41", -0x41},
    {"-0x41", -0x41},
    {" -x1", -1},
    {"$FFFFFFFF", -1},  // two's complement
    {"$80000000", INT32_MIN},
    {"$7FFFFFFF", INT32_MAX},
    {"-$80000000", INT32_MIN},  // negated modulo 2^32, no range test
    {"-$FFFFFFFF", 1},
    {"$0000000000000041", 0x41},  // more than 8 digits while the value fits
    {"0x0", 0},
};

TEST(IntegerText, AcceptsEveryFormOfTheRule) {
  for (const Accepted& c : AcceptedTexts) {
    int32_t value = 12345;
    EXPECT_TRUE(ReadIntegerText(c.Text, value)) << '"' << c.Text << '"';
    EXPECT_EQ(value, c.Value) << '"' << c.Text << '"';
  }
}

const char* const RefusedTexts[] = {
    "",
    "   ",
    "+",
    "-",
    "--1",
    "+-1",
    "-+1",
    "$",
    "x",
    "0x",
    "$-41",
    "0x-41",
    "$ 41",
    "0x 41",
    "- 1",
    "6 5",
    "65 ",   // no space is skipped at the end
    "\t65",  // only spaces are skipped at the start
    "1.0",
    "41a",
    "$41g",
    "00x41",
    "0b101",
    "2147483648",
    "-2147483649",
    "99999999999999999999",
    "$100000000",
    "0x100000000",
    "$FFFFFFFFFFFFFFFF",
};

TEST(IntegerText, RefusesEverythingElseAndLeavesTheValueAlone) {
  for (const char* text : RefusedTexts) {
    int32_t value = 12345;
    EXPECT_FALSE(ReadIntegerText(text, value)) << '"' << text << '"';
    EXPECT_EQ(value, 12345) << '"' << text << '"';
  }
  int32_t value = 12345;
  EXPECT_FALSE(ReadIntegerText(std::string("4\0" "1", 3), value)) << "inner NUL";
}

}  // namespace
