#pragma once

#include <cstddef>
#include <cstdint>

#include "pad_control.h"
#include "pad_layout.h"

// One pad's buttons and axes as the typed keys that hold its controls give
// them. A control stays worked until the last key on it lets go; a key is
// the pair of keyboard and evdev code, so that auto-repeat is no second
// holder. A stick or the d-pad pushed both opposite ways stays centred, two
// ways at once give the diagonal. Fixed room: this runs for every key event.
class PadState {
 public:
  // More keys than players hold at once; a press beyond it is not taken,
  // so that no control can stay worked without a holder.
  static constexpr std::size_t Capacity = 64;

  void Press(uint32_t keyboard, uint16_t code, PadControl control);
  void Release(uint32_t keyboard, uint16_t code, PadControl control);
  // A keyboard went away: what it held lets go.
  void ReleaseKeyboard(uint32_t keyboard);
  void ReleaseAll();

  // The value of each output of PadOutputs(), in its order.
  void Values(int32_t (&values)[PadOutputCount]) const;

 private:
  struct Holder {
    uint32_t Keyboard;
    uint16_t Code;
    PadControl Control;
  };
  bool Held(PadControl control) const { return heldBy_[static_cast<std::size_t>(control)] > 0; }
  void RemoveAt(std::size_t index);

  Holder holders_[Capacity] = {};
  std::size_t count_ = 0;
  uint8_t heldBy_[PadControlCount] = {};
};
