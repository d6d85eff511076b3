#pragma once

#include <cstddef>
#include <cstdint>

// One button or axis of a pad and its new value.
struct PadChange {
  uint16_t Type;  // EV_KEY or EV_ABS
  uint16_t Code;
  int32_t Value;
};

// Where a pad's changes go: all of one key event's changes, followed by
// their report. The program writes to a uinput pad; tests record the calls.
class PadWriter {
 public:
  virtual void WritePad(const PadChange* changes, std::size_t count) = 0;

 protected:
  ~PadWriter() = default;
};
