#pragma once

#include <cstdint>

// One raw keyboard event as the raw input service reports it, made afresh
// for every message and not kept.
struct RawKeyEvent {
  uint32_t Device;      // raw-input handle of the keyboard; 0 = unknown
  uint16_t VirtualKey;  // virtual-key code
  uint16_t Flags;       // bit 0 RI_KEY_BREAK: the key was released
  uint32_t Message;     // WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP
  uint16_t MakeCode;    // the key's scan code; tells the right Shift (0x36) from the left
};

constexpr uint16_t VK_RETURN_CODE = 0x0D;
constexpr uint16_t RawKeyBreakFlag = 0x0001;  // RI_KEY_BREAK
constexpr uint16_t RawKeyE0Flag = 0x0002;     // RI_KEY_E0: the right Control, among others
constexpr uint16_t RightShiftMakeCode = 0x36;
// WM_KEYUP (0x0101) and WM_SYSKEYUP (0x0105) both have bit 0 set; the
// key-down messages have it clear.
constexpr uint32_t KeyUpMessageBit = 0x0001;
