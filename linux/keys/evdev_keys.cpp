#include "evdev_keys.h"

#include <linux/input-event-codes.h>

#include <array>

namespace {

constexpr KeyUse B = KeyUse::Both;
constexpr KeyUse P = KeyUse::PressedOnly;
constexpr KeyUse S = KeyUse::SentOnly;

constexpr EvdevKey Rows[] = {
    // Letters
    {KEY_A, 'A', B}, {KEY_B, 'B', B}, {KEY_C, 'C', B},
    {KEY_D, 'D', B}, {KEY_E, 'E', B}, {KEY_F, 'F', B},
    {KEY_G, 'G', B}, {KEY_H, 'H', B}, {KEY_I, 'I', B},
    {KEY_J, 'J', B}, {KEY_K, 'K', B}, {KEY_L, 'L', B},
    {KEY_M, 'M', B}, {KEY_N, 'N', B}, {KEY_O, 'O', B},
    {KEY_P, 'P', B}, {KEY_Q, 'Q', B}, {KEY_R, 'R', B},
    {KEY_S, 'S', B}, {KEY_T, 'T', B}, {KEY_U, 'U', B},
    {KEY_V, 'V', B}, {KEY_W, 'W', B}, {KEY_X, 'X', B},
    {KEY_Y, 'Y', B}, {KEY_Z, 'Z', B},
    // Digits of the row above the letters
    {KEY_0, '0', B}, {KEY_1, '1', B}, {KEY_2, '2', B},
    {KEY_3, '3', B}, {KEY_4, '4', B}, {KEY_5, '5', B},
    {KEY_6, '6', B}, {KEY_7, '7', B}, {KEY_8, '8', B},
    {KEY_9, '9', B},
    // Function keys
    {KEY_F1, 0x70, B}, {KEY_F2, 0x71, B}, {KEY_F3, 0x72, B},
    {KEY_F4, 0x73, B}, {KEY_F5, 0x74, B}, {KEY_F6, 0x75, B},
    {KEY_F7, 0x76, B}, {KEY_F8, 0x77, B}, {KEY_F9, 0x78, B},
    {KEY_F10, 0x79, B}, {KEY_F11, 0x7A, B}, {KEY_F12, 0x7B, B},
    {KEY_F13, 0x7C, B}, {KEY_F14, 0x7D, B}, {KEY_F15, 0x7E, B},
    {KEY_F16, 0x7F, B}, {KEY_F17, 0x80, B}, {KEY_F18, 0x81, B},
    {KEY_F19, 0x82, B}, {KEY_F20, 0x83, B}, {KEY_F21, 0x84, B},
    {KEY_F22, 0x85, B}, {KEY_F23, 0x86, B}, {KEY_F24, 0x87, B},
    // Arrows
    {KEY_LEFT, 0x25, B}, {KEY_UP, 0x26, B},
    {KEY_RIGHT, 0x27, B}, {KEY_DOWN, 0x28, B},
    // Shift, Control and Alt: either side reports the one code; the left key
    // is what that code sends. The left and right codes are only sent.
    {KEY_LEFTSHIFT, 0x10, B}, {KEY_RIGHTSHIFT, 0x10, P},
    {KEY_LEFTCTRL, 0x11, B}, {KEY_RIGHTCTRL, 0x11, P},
    {KEY_LEFTALT, 0x12, B}, {KEY_RIGHTALT, 0x12, P},
    {KEY_LEFTSHIFT, 0xA0, S}, {KEY_RIGHTSHIFT, 0xA1, S},
    {KEY_LEFTCTRL, 0xA2, S}, {KEY_RIGHTCTRL, 0xA3, S},
    {KEY_LEFTALT, 0xA4, S}, {KEY_RIGHTALT, 0xA5, S},
    // Space, RETURN and other typing keys; the keypad's Enter reports RETURN
    {KEY_SPACE, 0x20, B}, {KEY_ENTER, 0x0D, B},
    {KEY_KPENTER, 0x0D, P}, {KEY_TAB, 0x09, B},
    {KEY_ESC, 0x1B, B}, {KEY_BACKSPACE, 0x08, B},
    {KEY_CAPSLOCK, 0x14, B},
    // Insert, Delete, Home, End, Page Up, Page Down
    {KEY_INSERT, 0x2D, B}, {KEY_DELETE, 0x2E, B},
    {KEY_HOME, 0x24, B}, {KEY_END, 0x23, B},
    {KEY_PAGEUP, 0x21, B}, {KEY_PAGEDOWN, 0x22, B},
    // Keypad: the kernel reports the keypad key whatever Num Lock says
    {KEY_KP0, 0x60, B}, {KEY_KP1, 0x61, B}, {KEY_KP2, 0x62, B},
    {KEY_KP3, 0x63, B}, {KEY_KP4, 0x64, B}, {KEY_KP5, 0x65, B},
    {KEY_KP6, 0x66, B}, {KEY_KP7, 0x67, B}, {KEY_KP8, 0x68, B},
    {KEY_KP9, 0x69, B}, {KEY_KPASTERISK, 0x6A, B},
    {KEY_KPPLUS, 0x6B, B}, {KEY_KPMINUS, 0x6D, B},
    {KEY_KPDOT, 0x6E, B}, {KEY_KPSLASH, 0x6F, B},
    {KEY_NUMLOCK, 0x90, B},
    // Punctuation of the US layout
    {KEY_SEMICOLON, 0xBA, B}, {KEY_EQUAL, 0xBB, B},
    {KEY_COMMA, 0xBC, B}, {KEY_MINUS, 0xBD, B},
    {KEY_DOT, 0xBE, B}, {KEY_SLASH, 0xBF, B},
    {KEY_GRAVE, 0xC0, B}, {KEY_LEFTBRACE, 0xDB, B},
    {KEY_BACKSLASH, 0xDC, B}, {KEY_RIGHTBRACE, 0xDD, B},
    {KEY_APOSTROPHE, 0xDE, B},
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
    const EvdevKey& row = Rows[i];
    if (row.Use != KeyUse::SentOnly) index.ByEvdevCode[row.EvdevCode] = static_cast<uint8_t>(i);
    if (row.Use != KeyUse::PressedOnly) index.ByVirtualKey[row.VirtualKey] = static_cast<uint8_t>(i);
  }
  return index;
}

constexpr Index TableIndex = MakeIndex();

const EvdevKey* RowAt(uint8_t index) { return index == NoRow ? nullptr : &Rows[index]; }

}  // namespace

EvdevKeyList EvdevKeys() { return {Rows, Rows + RowCount}; }

const EvdevKey* TypedEvdevKey(unsigned evdevCode) {
  return evdevCode < CodeLimit ? RowAt(TableIndex.ByEvdevCode[evdevCode]) : nullptr;
}

const EvdevKey* SentEvdevKey(unsigned virtualKey) {
  return virtualKey < CodeLimit ? RowAt(TableIndex.ByVirtualKey[virtualKey]) : nullptr;
}

bool ToKeyEvent(uint32_t keyboard, uint16_t evdevCode, int32_t value, KeyEvent& event) {
  if (value < 0 || value > 2) return false;
  const EvdevKey* row = TypedEvdevKey(evdevCode);
  if (row == nullptr) return false;
  event.Keyboard = keyboard;
  event.VirtualKey = row->VirtualKey;
  event.Pressed = value != 0;
  event.Released = value == 0;
  event.Side = evdevCode == KEY_RIGHTSHIFT || evdevCode == KEY_RIGHTCTRL ? KeySide::Right : KeySide::Left;
  event.Code = evdevCode;
  return true;
}
