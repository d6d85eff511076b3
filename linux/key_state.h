#pragma once

#include <linux/input-event-codes.h>

#include <cstdint>

// Which keys of one keyboard are down, as its events read so far leave
// them: a bit per evdev key code. A press or a release sets it; a repeat,
// a code past KEY_MAX or any other value changes nothing.
class KeyState {
 public:
  void Note(uint16_t code, int32_t value);
  bool IsDown(unsigned code) const { return code <= KEY_MAX && (bits_[code / 8] >> (code % 8) & 1) != 0; }
  bool AnyDown() const;

 private:
  uint8_t bits_[KEY_MAX / 8 + 1] = {};
};
