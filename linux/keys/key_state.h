#pragma once

#include <linux/input-event-codes.h>

#include <cstdint>

// Which keys of one keyboard are down, as its events read so far leave
// them: a bit per evdev key code. A press or a release sets it; a repeat,
// a code past KEY_MAX or any other value changes nothing.
//
// It also knows which of the keys down were pressed for the system alone:
// those held when the keyboard was opened, and those held when the program
// went on after a stop. Their presses never reached the program, so their
// repeats and releases are not the program's either: a target started by a
// repeat would go down in the middle of a key the player pressed for
// something else.
class KeyState {
 public:
  // The bits of the device's keys as EVIOCGKEY gives them.
  static constexpr unsigned ByteCount = KEY_MAX / 8 + 1;

  // Notes one event; true when it is the program's to route, false for the
  // repeat or release of a key pressed for the system alone.
  bool Note(uint16_t code, int32_t value);
  // The keys as the device holds them now, every one of them pressed for
  // the system alone.
  void TakeFromDevice(const uint8_t (&bits)[ByteCount]);

  bool IsDown(unsigned code) const { return IsSet(down_, code); }
  bool AnyDown() const;

 private:
  static bool IsSet(const uint8_t (&bits)[ByteCount], unsigned code) {
    return code <= KEY_MAX && (bits[code / 8] >> (code % 8) & 1) != 0;
  }
  static void Set(uint8_t (&bits)[ByteCount], unsigned code, bool on);

  uint8_t down_[ByteCount] = {};
  uint8_t systems_[ByteCount] = {};
};
