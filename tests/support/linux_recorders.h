#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "key_writer.h"
#include "line_sink.h"

// What the program's own keyboard was told to send, in order.
struct KeyWrite {
  uint16_t Code;
  int32_t Value;
  bool operator==(const KeyWrite& o) const { return Code == o.Code && Value == o.Value; }
};

inline std::ostream& operator<<(std::ostream& os, const KeyWrite& w) {
  return os << "{" << w.Code << ", " << w.Value << "}";
}

class RecordingKeyWriter final : public KeyWriter {
 public:
  void WriteKey(uint16_t evdevCode, int32_t value) override { Writes.push_back({evdevCode, value}); }
  std::vector<KeyWrite> Writes;
};

class RecordingLines final : public LineSink {
 public:
  void WriteLine(std::string_view line) override { Lines.emplace_back(line); }
  std::vector<std::string> Lines;
};
