#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "key_writer.h"

// One call of the injection service as the writer saw it: either a
// scan-code query or an injected event.
struct KeyWriterCall {
  enum Kind { MapVirtualKey, KeybdEvent } What;
  uint32_t A, B, C, D;  // query: code, map type; event: vk, scan, flags, extra
  bool operator==(const KeyWriterCall& o) const {
    return What == o.What && A == o.A && B == o.B && C == o.C && D == o.D;
  }
};

inline std::ostream& operator<<(std::ostream& os, const KeyWriterCall& c) {
  if (c.What == KeyWriterCall::MapVirtualKey)
    return os << "MapVirtualKeyA(" << c.A << ", " << c.B << ")";
  return os << "keybd_event(" << c.A << ", " << c.B << ", " << c.C << ", 0x" << std::hex << c.D
            << std::dec << ")";
}

// Keeps the exact sequence of calls of the injection service. Answers
// scan-code queries with a fixed, recognisable function of the code so that
// tests can tell which code's scan code went out. Its low byte never equals
// the code's own low byte (for codes below 0x5A00), so a key code sent in
// place of its scan code shows; and it depends on the high byte, so a query
// made with the low byte alone shows too.
class RecordingKeyWriter final : public KeyWriter {
 public:
  static uint32_t ScanFor(uint32_t code) { return 0x300 | ((code & 0xFF) ^ 0x5A ^ (code >> 8 & 0xFF)); }

  uint32_t MapVirtualKeyA(uint32_t uCode, uint32_t uMapType) override {
    Calls.push_back({KeyWriterCall::MapVirtualKey, uCode, uMapType, 0, 0});
    return ScanFor(uCode);
  }
  void keybd_event(uint8_t bVk, uint8_t bScan, uint32_t dwFlags, uint32_t dwExtraInfo) override {
    Calls.push_back({KeyWriterCall::KeybdEvent, bVk, bScan, dwFlags, dwExtraInfo});
  }
  std::vector<KeyWriterCall> Calls;
};
