#pragma once

#include <cstddef>
#include <cstdint>

#include "raw_key_event.h"

// The raw input record as GetRawInputData copies it in a 32-bit process:
// a 16-byte RAWINPUTHEADER and room for the largest device record.
constexpr std::size_t RawInputRecordSize = 40;
constexpr std::size_t RawInputHeaderSize = 16;

enum class RawInputDecision {
  Route,         // a keyboard event from a keyboard or another program
  NotKeyboard,   // a mouse or HID record
  OwnInjection,  // a key this program injected, handed back by the platform
};

// Reads the fields of a keyboard record into `event`. Decoding works on the
// bytes alone, so it runs and is tested without Windows.
RawInputDecision DecodeRawInputRecord(const uint8_t (&record)[RawInputRecordSize], RawKeyEvent& event);
