#pragma once

#include <cstdint>

// Which of a pair of keys the player pressed. Shift and Control report one
// virtual-key code whichever side they are on; what a front end sends for
// the physical key itself must name the side that is held.
enum class KeySide : uint8_t { Left, Right };

// One key event of one keyboard, in the terms the settings file speaks:
// every front end makes these from what its platform reports.
struct KeyEvent {
  uint32_t Keyboard;    // which keyboard; 0 when the platform names none
  uint16_t VirtualKey;  // Windows virtual-key code, as the settings file writes keys
  bool Pressed;         // pressed or repeated; false: let go. Decides what is sent.
  // Let go, as the event's own message says. The claim of a keyboard reads
  // this, the sending reads Pressed: the Windows record carries the two in
  // fields of their own (the message and the break flag), which the system
  // keeps in step. Everywhere else it is !Pressed.
  bool Released;
  KeySide Side;   // for Shift and Control; Left for every other key
  uint16_t Code;  // the platform's own code of the physical key, for its front end
};

constexpr uint16_t VK_RETURN_CODE = 0x0D;
constexpr uint16_t VK_SHIFT_CODE = 0x10;
constexpr uint16_t VK_CONTROL_CODE = 0x11;
