#pragma once

#include <cstdint>

#include "key_sink.h"
#include "key_writer.h"

// Carries out a routed key on Windows: injects the target key through the
// injection service, marked as this program's own, after letting go of a
// Shift or Control that the player holds.
class InjectedKeySink final : public KeySink {
 public:
  explicit InjectedKeySink(KeyWriter& writer) : writer_(writer) {}

  void SendTarget(const KeyEvent& typed, uint16_t target) override;
  // Every injected key is an event of its own that holds nothing down for
  // its keyboard; and the raw input of Windows reports no keyboard that
  // goes away.
  void ReleaseKeysOf(uint32_t) override {}

 private:
  KeyWriter& writer_;
};
