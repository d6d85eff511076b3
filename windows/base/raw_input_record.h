#pragma once

#include <cstddef>
#include <cstdint>

#include "key_event.h"

// The raw input record as GetRawInputData copies it in a 32-bit process:
// a 16-byte RAWINPUTHEADER and room for the largest device record.
constexpr std::size_t RawInputRecordSize = 40;
constexpr std::size_t RawInputHeaderSize = 16;

enum class RawInputDecision {
  Route,         // a keyboard event from a keyboard or another program
  NotKeyboard,   // a mouse or HID record
  OwnInjection,  // a key this program injected, handed back by the platform
};

// Makes the key event of a keyboard record; `event` is written only for
// Route. Decoding works on the bytes alone, so it runs and is tested
// without Windows.
RawInputDecision DecodeRawInputRecord(const uint8_t (&record)[RawInputRecordSize], KeyEvent& event);

// Whether a keyboard record carries the E0 prefix. A key event names the
// side of Shift and Control only; the settings editor also tells the right
// Alt from the left, and the prefix is what tells them.
bool HasE0Prefix(const uint8_t (&record)[RawInputRecordSize]);
