#pragma once

#include <cstdint>

// Where the program's own keyboard sends its key events: one evdev key
// event (value 1 press, 2 repeat, 0 release), followed by its report. The
// program writes to a uinput device; tests record the calls.
class KeyWriter {
 public:
  virtual void WriteKey(uint16_t evdevCode, int32_t value) = 0;

 protected:
  ~KeyWriter() = default;
};
