#pragma once

#include <cstdint>

#include "key_output.h"
#include "key_sink.h"

// Carries out a routed key on Windows: injects the target key through the
// injection service, marked as this program's own, after letting go of a
// Shift or Control that the player holds.
class InjectedKeySink final : public KeySink {
 public:
  explicit InjectedKeySink(KeyOutput& output) : output_(output) {}

  void SendTarget(const KeyEvent& typed, Player player, uint16_t target) override;

 private:
  KeyOutput& output_;
};
