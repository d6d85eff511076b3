#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "pad_sink.h"

// A pad control the router sent: the typed key, whose pad, the control,
// and whether the key went down.
struct PadCall {
  uint16_t Key;
  Player Pad;
  PadControl Control;
  bool KeyDown;
  bool operator==(const PadCall& o) const {
    return Key == o.Key && Pad == o.Pad && Control == o.Control && KeyDown == o.KeyDown;
  }
};

inline std::ostream& operator<<(std::ostream& os, const PadCall& c) {
  return os << "SendPadControl(" << c.Key << ", player " << NumberOf(c.Pad) << ", " << static_cast<int>(c.Control)
            << ", " << (c.KeyDown ? "down" : "up") << ")";
}

class RecordingPadSink final : public PadSink {
 public:
  void SendPadControl(const KeyEvent& typed, Player player, PadControl control) override {
    Calls.push_back({typed.VirtualKey, player, control, typed.Pressed});
  }
  void ReleaseControlsOf(uint32_t keyboard) override { Released.push_back(keyboard); }
  std::vector<PadCall> Calls;
  std::vector<uint32_t> Released;  // keyboards whose controls were let go
};
