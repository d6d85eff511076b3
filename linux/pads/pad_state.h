#pragma once

#include <cstddef>
#include <cstdint>

#include "holder_list.h"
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
  static constexpr std::size_t Capacity = HolderList::Capacity;

  void Press(uint32_t keyboard, uint16_t code, PadControl control);
  void Release(uint32_t keyboard, uint16_t code, PadControl control);
  // A keyboard went away: what it held lets go.
  void ReleaseKeyboard(uint32_t keyboard);
  void ReleaseAll();

  // The value of each output of PadOutputs(), in its order.
  void Values(int32_t (&values)[PadOutputCount]) const;

 private:
  bool Held(PadControl control) const { return holders_.IsDown(static_cast<uint16_t>(control)); }

  // The keys that work each control, the control as the target they hold.
  HolderList holders_;
};
