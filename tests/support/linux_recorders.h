#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "grab_witness.h"
#include "key_state.h"
#include "key_writer.h"
#include "keyboard_device.h"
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

// A keyboard's device as the route and the grab ask it: the keys it holds,
// and grabs counted. A grab hands the witness what `Had` says the system
// had from `GrabFrom` on.
class RecordingKeyboardDevice final : public KeyboardDevice {
 public:
  struct Event {
    int64_t Microseconds;
    uint16_t Code;
    int32_t Value;
  };

  void Hold(uint16_t code, bool down) {
    const auto bit = static_cast<uint8_t>(1u << (code % 8));
    Held[code / 8] = static_cast<uint8_t>(down ? Held[code / 8] | bit : Held[code / 8] & ~bit);
  }

  bool KeysDown(uint8_t (&bits)[KeyState::ByteCount]) override {
    for (unsigned i = 0; i < KeyState::ByteCount; ++i) bits[i] = Held[i];
    return true;
  }
  bool Resync(const KeyState&, void (*)(void*, uint16_t, int32_t), void*) override { return true; }
  bool Grab(GrabWitness& witness) override {
    ++Grabs;
    if (Watched != nullptr) LinesAtGrab = Watched->size();
    witness.Start(GrabFrom);
    for (const Event& event : Had) witness.Add(event.Microseconds, event.Code, event.Value);
    return GrabHolds;
  }
  void Ungrab() override { ++Ungrabs; }

  uint8_t Held[KeyState::ByteCount] = {};
  int64_t GrabFrom = 0;
  std::vector<Event> Had;
  bool GrabHolds = true;
  int Grabs = 0;
  int Ungrabs = 0;
  // How many lines `Watched` held at the last grab: whether a grab came
  // before a line.
  const std::vector<std::string>* Watched = nullptr;
  std::size_t LinesAtGrab = 0;
};
