#include "key_table.h"

#include <linux/input-event-codes.h>

#include <array>

namespace {

constexpr KeyUse B = KeyUse::Both;
constexpr KeyUse P = KeyUse::PressedOnly;
constexpr KeyUse S = KeyUse::SentOnly;

// Scan codes are those of set 1, the ones a Windows program sees as
// MakeCode: the routing tells the right Shift by its make code and the right
// Control by its E0 prefix.
constexpr KeyTableRow Rows[] = {
    // Letters
    {KEY_A, 'A', 0x1E, false, B}, {KEY_B, 'B', 0x30, false, B}, {KEY_C, 'C', 0x2E, false, B},
    {KEY_D, 'D', 0x20, false, B}, {KEY_E, 'E', 0x12, false, B}, {KEY_F, 'F', 0x21, false, B},
    {KEY_G, 'G', 0x22, false, B}, {KEY_H, 'H', 0x23, false, B}, {KEY_I, 'I', 0x17, false, B},
    {KEY_J, 'J', 0x24, false, B}, {KEY_K, 'K', 0x25, false, B}, {KEY_L, 'L', 0x26, false, B},
    {KEY_M, 'M', 0x32, false, B}, {KEY_N, 'N', 0x31, false, B}, {KEY_O, 'O', 0x18, false, B},
    {KEY_P, 'P', 0x19, false, B}, {KEY_Q, 'Q', 0x10, false, B}, {KEY_R, 'R', 0x13, false, B},
    {KEY_S, 'S', 0x1F, false, B}, {KEY_T, 'T', 0x14, false, B}, {KEY_U, 'U', 0x16, false, B},
    {KEY_V, 'V', 0x2F, false, B}, {KEY_W, 'W', 0x11, false, B}, {KEY_X, 'X', 0x2D, false, B},
    {KEY_Y, 'Y', 0x15, false, B}, {KEY_Z, 'Z', 0x2C, false, B},
    // Digits of the row above the letters
    {KEY_0, '0', 0x0B, false, B}, {KEY_1, '1', 0x02, false, B}, {KEY_2, '2', 0x03, false, B},
    {KEY_3, '3', 0x04, false, B}, {KEY_4, '4', 0x05, false, B}, {KEY_5, '5', 0x06, false, B},
    {KEY_6, '6', 0x07, false, B}, {KEY_7, '7', 0x08, false, B}, {KEY_8, '8', 0x09, false, B},
    {KEY_9, '9', 0x0A, false, B},
    // Function keys
    {KEY_F1, 0x70, 0x3B, false, B}, {KEY_F2, 0x71, 0x3C, false, B}, {KEY_F3, 0x72, 0x3D, false, B},
    {KEY_F4, 0x73, 0x3E, false, B}, {KEY_F5, 0x74, 0x3F, false, B}, {KEY_F6, 0x75, 0x40, false, B},
    {KEY_F7, 0x76, 0x41, false, B}, {KEY_F8, 0x77, 0x42, false, B}, {KEY_F9, 0x78, 0x43, false, B},
    {KEY_F10, 0x79, 0x44, false, B}, {KEY_F11, 0x7A, 0x57, false, B}, {KEY_F12, 0x7B, 0x58, false, B},
    {KEY_F13, 0x7C, 0x64, false, B}, {KEY_F14, 0x7D, 0x65, false, B}, {KEY_F15, 0x7E, 0x66, false, B},
    {KEY_F16, 0x7F, 0x67, false, B}, {KEY_F17, 0x80, 0x68, false, B}, {KEY_F18, 0x81, 0x69, false, B},
    {KEY_F19, 0x82, 0x6A, false, B}, {KEY_F20, 0x83, 0x6B, false, B}, {KEY_F21, 0x84, 0x6C, false, B},
    {KEY_F22, 0x85, 0x6D, false, B}, {KEY_F23, 0x86, 0x6E, false, B}, {KEY_F24, 0x87, 0x76, false, B},
    // Arrows
    {KEY_LEFT, 0x25, 0x4B, true, B}, {KEY_UP, 0x26, 0x48, true, B},
    {KEY_RIGHT, 0x27, 0x4D, true, B}, {KEY_DOWN, 0x28, 0x50, true, B},
    // Shift, Control and Alt: either side reports the one code; the left key
    // is what that code sends. The left and right codes are only sent.
    {KEY_LEFTSHIFT, 0x10, 0x2A, false, B}, {KEY_RIGHTSHIFT, 0x10, 0x36, false, P},
    {KEY_LEFTCTRL, 0x11, 0x1D, false, B}, {KEY_RIGHTCTRL, 0x11, 0x1D, true, P},
    {KEY_LEFTALT, 0x12, 0x38, false, B}, {KEY_RIGHTALT, 0x12, 0x38, true, P},
    {KEY_LEFTSHIFT, 0xA0, 0x2A, false, S}, {KEY_RIGHTSHIFT, 0xA1, 0x36, false, S},
    {KEY_LEFTCTRL, 0xA2, 0x1D, false, S}, {KEY_RIGHTCTRL, 0xA3, 0x1D, true, S},
    {KEY_LEFTALT, 0xA4, 0x38, false, S}, {KEY_RIGHTALT, 0xA5, 0x38, true, S},
    // Space, RETURN and other typing keys; the keypad's Enter reports RETURN
    {KEY_SPACE, 0x20, 0x39, false, B}, {KEY_ENTER, 0x0D, 0x1C, false, B},
    {KEY_KPENTER, 0x0D, 0x1C, true, P}, {KEY_TAB, 0x09, 0x0F, false, B},
    {KEY_ESC, 0x1B, 0x01, false, B}, {KEY_BACKSPACE, 0x08, 0x0E, false, B},
    {KEY_CAPSLOCK, 0x14, 0x3A, false, B},
    // Insert, Delete, Home, End, Page Up, Page Down
    {KEY_INSERT, 0x2D, 0x52, true, B}, {KEY_DELETE, 0x2E, 0x53, true, B},
    {KEY_HOME, 0x24, 0x47, true, B}, {KEY_END, 0x23, 0x4F, true, B},
    {KEY_PAGEUP, 0x21, 0x49, true, B}, {KEY_PAGEDOWN, 0x22, 0x51, true, B},
    // Keypad: the kernel reports the keypad key whatever Num Lock says
    {KEY_KP0, 0x60, 0x52, false, B}, {KEY_KP1, 0x61, 0x4F, false, B}, {KEY_KP2, 0x62, 0x50, false, B},
    {KEY_KP3, 0x63, 0x51, false, B}, {KEY_KP4, 0x64, 0x4B, false, B}, {KEY_KP5, 0x65, 0x4C, false, B},
    {KEY_KP6, 0x66, 0x4D, false, B}, {KEY_KP7, 0x67, 0x47, false, B}, {KEY_KP8, 0x68, 0x48, false, B},
    {KEY_KP9, 0x69, 0x49, false, B}, {KEY_KPASTERISK, 0x6A, 0x37, false, B},
    {KEY_KPPLUS, 0x6B, 0x4E, false, B}, {KEY_KPMINUS, 0x6D, 0x4A, false, B},
    {KEY_KPDOT, 0x6E, 0x53, false, B}, {KEY_KPSLASH, 0x6F, 0x35, true, B},
    {KEY_NUMLOCK, 0x90, 0x45, false, B},
    // Punctuation of the US layout
    {KEY_SEMICOLON, 0xBA, 0x27, false, B}, {KEY_EQUAL, 0xBB, 0x0D, false, B},
    {KEY_COMMA, 0xBC, 0x33, false, B}, {KEY_MINUS, 0xBD, 0x0C, false, B},
    {KEY_DOT, 0xBE, 0x34, false, B}, {KEY_SLASH, 0xBF, 0x35, false, B},
    {KEY_GRAVE, 0xC0, 0x29, false, B}, {KEY_LEFTBRACE, 0xDB, 0x1A, false, B},
    {KEY_BACKSLASH, 0xDC, 0x2B, false, B}, {KEY_RIGHTBRACE, 0xDD, 0x1B, false, B},
    {KEY_APOSTROPHE, 0xDE, 0x28, false, B},
};

constexpr std::size_t RowCount = sizeof(Rows) / sizeof(Rows[0]);
// Every code on either side of the table is below this, so both lookups are
// one index into a small array: they run for every key event.
constexpr unsigned CodeLimit = 256;
constexpr uint8_t NoRow = 0xFF;
static_assert(RowCount < NoRow, "row indices must fit below the empty mark");

struct Index {
  std::array<uint8_t, CodeLimit> ByEvdevCode{};
  std::array<uint8_t, CodeLimit> ByVirtualKey{};
};

constexpr Index MakeIndex() {
  Index index{};
  for (unsigned code = 0; code < CodeLimit; ++code) {
    index.ByEvdevCode[code] = NoRow;
    index.ByVirtualKey[code] = NoRow;
  }
  for (std::size_t i = 0; i < RowCount; ++i) {
    const KeyTableRow& row = Rows[i];
    if (row.Use != KeyUse::SentOnly) index.ByEvdevCode[row.EvdevCode] = static_cast<uint8_t>(i);
    if (row.Use != KeyUse::PressedOnly) index.ByVirtualKey[row.VirtualKey] = static_cast<uint8_t>(i);
  }
  return index;
}

constexpr Index TableIndex = MakeIndex();

const KeyTableRow* RowAt(uint8_t index) { return index == NoRow ? nullptr : &Rows[index]; }

}  // namespace

KeyTableRows KeyTable() { return {Rows, Rows + RowCount}; }

const KeyTableRow* RowForEvdevCode(unsigned evdevCode) {
  return evdevCode < CodeLimit ? RowAt(TableIndex.ByEvdevCode[evdevCode]) : nullptr;
}

const KeyTableRow* RowForVirtualKey(unsigned virtualKey) {
  return virtualKey < CodeLimit ? RowAt(TableIndex.ByVirtualKey[virtualKey]) : nullptr;
}
