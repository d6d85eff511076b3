/*
 * Turns a virtual-key code into text for people. One constant table pairs codes with names;
 * KeyNameOf searches it, and DescribeKey puts the name it finds before the code's numbers. No
 * state changes between calls.
 */
#include "key_names.h"

#include <cstdio>

namespace {

// Name points to a string literal, so the pointer that KeyNameOf returns stays valid for the whole
// run and must not be freed.
struct KeyName {
  uint16_t Code;
  const char* Name;
};

// The keys of docs/key-codes.md, by code; a test holds the two to each other.
constexpr KeyName KeyNames[] = {
    {8, "Backspace"},
    {9, "Tab"},
    {13, "RETURN"},
    {16, "Shift"},
    {17, "Control"},
    {18, "Alt"},
    {20, "Caps Lock"},
    {27, "Esc"},
    {32, "Space"},
    {33, "Page Up"},
    {34, "Page Down"},
    {35, "End"},
    {36, "Home"},
    {37, "Left arrow"},
    {38, "Up arrow"},
    {39, "Right arrow"},
    {40, "Down arrow"},
    {45, "Insert"},
    {46, "Delete"},
    {48, "0"},
    {49, "1"},
    {50, "2"},
    {51, "3"},
    {52, "4"},
    {53, "5"},
    {54, "6"},
    {55, "7"},
    {56, "8"},
    {57, "9"},
    {65, "A"},
    {66, "B"},
    {67, "C"},
    {68, "D"},
    {69, "E"},
    {70, "F"},
    {71, "G"},
    {72, "H"},
    {73, "I"},
    {74, "J"},
    {75, "K"},
    {76, "L"},
    {77, "M"},
    {78, "N"},
    {79, "O"},
    {80, "P"},
    {81, "Q"},
    {82, "R"},
    {83, "S"},
    {84, "T"},
    {85, "U"},
    {86, "V"},
    {87, "W"},
    {88, "X"},
    {89, "Y"},
    {90, "Z"},
    {96, "Keypad 0"},
    {97, "Keypad 1"},
    {98, "Keypad 2"},
    {99, "Keypad 3"},
    {100, "Keypad 4"},
    {101, "Keypad 5"},
    {102, "Keypad 6"},
    {103, "Keypad 7"},
    {104, "Keypad 8"},
    {105, "Keypad 9"},
    {106, "Keypad *"},
    {107, "Keypad +"},
    {109, "Keypad -"},
    {110, "Keypad ."},
    {111, "Keypad /"},
    {112, "F1"},
    {113, "F2"},
    {114, "F3"},
    {115, "F4"},
    {116, "F5"},
    {117, "F6"},
    {118, "F7"},
    {119, "F8"},
    {120, "F9"},
    {121, "F10"},
    {122, "F11"},
    {123, "F12"},
    {124, "F13"},
    {125, "F14"},
    {126, "F15"},
    {127, "F16"},
    {128, "F17"},
    {129, "F18"},
    {130, "F19"},
    {131, "F20"},
    {132, "F21"},
    {133, "F22"},
    {134, "F23"},
    {135, "F24"},
    {144, "Num Lock"},
    {160, "Left Shift"},
    {161, "Right Shift"},
    {162, "Left Control"},
    {163, "Right Control"},
    {164, "Left Alt"},
    {165, "Right Alt"},
    {186, "; (semicolon)"},
    {187, "= (equals)"},
    {188, ", (comma)"},
    {189, "- (minus)"},
    {190, ". (full stop)"},
    {191, "/ (slash)"},
    {192, "` (backquote)"},
    {219, "[ (left bracket)"},
    {220, "\\ (backslash)"},
    {221, "] (right bracket)"},
    {222, "' (quote)"},
};

}  // namespace

// Walks the table from its start and stops at the first match, so of two rows with one code only
// the earlier would count. 7 matches no row and gives nullptr.
const char* KeyNameOf(uint16_t code) {
  for (const KeyName& key : KeyNames) {
    if (key.Code == code) return key.Name;
  }
  return nullptr;
}

std::string DescribeKey(uint16_t code) {
  char codes[24];
  // The longest text, "(65535, 0xFFFF)", takes 15 characters and a NUL, so the buffer holds any
  // 16-bit code. %02X pads to two digits: 8 gives "(8, 0x08)".
  std::snprintf(codes, sizeof codes, "(%u, 0x%02X)", static_cast<unsigned>(code), static_cast<unsigned>(code));
  const char* name = KeyNameOf(code);
  // The null test comes first because a std::string must not be built from a null pointer.
  return name == nullptr ? std::string(codes) : std::string(name) + " " + codes;
}
