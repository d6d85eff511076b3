#pragma once

#include <cstdint>

// Where the keys of a keyboard taken for the program alone go when no table
// of its player took them: out of the program's own keyboard as typed, so
// that menus, Esc and typing still work. Tests record the calls.
class KeyPassage {
 public:
  // Evdev key `code` of `keyboard` with value 1 (press), 2 (repeat) or 0.
  virtual void PassKey(uint32_t keyboard, uint16_t code, int32_t value) = 0;

 protected:
  ~KeyPassage() = default;
};
