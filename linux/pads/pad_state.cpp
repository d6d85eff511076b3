#include "pad_state.h"

namespace {

// One direction of an axis pushed fully, or at rest when both or neither.
int32_t Axis(bool toMinimum, bool toMaximum, int32_t minimum, int32_t maximum) {
  if (toMinimum == toMaximum) return 0;
  return toMinimum ? minimum : maximum;
}

}  // namespace

void PadState::Press(uint32_t keyboard, uint16_t code, PadControl control) {
  if (control == PadControl::None) return;
  for (std::size_t i = 0; i < count_; ++i) {
    const Holder& h = holders_[i];
    if (h.Keyboard == keyboard && h.Code == code && h.Control == control) return;
  }
  if (count_ == Capacity) return;
  holders_[count_++] = {keyboard, code, control};
  ++heldBy_[static_cast<std::size_t>(control)];
}

void PadState::Release(uint32_t keyboard, uint16_t code, PadControl control) {
  for (std::size_t i = 0; i < count_; ++i) {
    const Holder& h = holders_[i];
    if (h.Keyboard == keyboard && h.Code == code && h.Control == control) {
      RemoveAt(i);
      return;
    }
  }
}

void PadState::ReleaseKeyboard(uint32_t keyboard) {
  std::size_t i = 0;
  while (i < count_) {
    if (holders_[i].Keyboard == keyboard) {
      RemoveAt(i);
    } else {
      ++i;
    }
  }
}

void PadState::ReleaseAll() {
  while (count_ > 0) RemoveAt(count_ - 1);
}

void PadState::RemoveAt(std::size_t index) {
  --heldBy_[static_cast<std::size_t>(holders_[index].Control)];
  // Order among holders carries no meaning, so the last one fills the gap.
  holders_[index] = holders_[--count_];
  holders_[count_] = {};
}

void PadState::Values(int32_t (&values)[PadOutputCount]) const {
  using C = PadControl;
  const PadOutput(&outputs)[PadOutputCount] = PadOutputs();
  const C buttons[] = {C::A,    C::B,     C::X,     C::Y,              C::LeftBumper,     C::RightBumper,
                       C::Back, C::Start, C::Guide, C::LeftStickClick, C::RightStickClick};
  std::size_t i = 0;
  for (const C button : buttons) values[i++] = Held(button) ? 1 : 0;
  // Up is the low end of a vertical axis, as the kernel's pad drivers report it.
  const auto axis = [&](C toMinimum, C toMaximum) {
    values[i] = Axis(Held(toMinimum), Held(toMaximum), outputs[i].Minimum, outputs[i].Maximum);
    ++i;
  };
  axis(C::LeftStickLeft, C::LeftStickRight);
  axis(C::LeftStickUp, C::LeftStickDown);
  axis(C::RightStickLeft, C::RightStickRight);
  axis(C::RightStickUp, C::RightStickDown);
  values[i] = Held(C::LeftTrigger) ? outputs[i].Maximum : 0;
  ++i;
  values[i] = Held(C::RightTrigger) ? outputs[i].Maximum : 0;
  ++i;
  axis(C::DpadLeft, C::DpadRight);
  axis(C::DpadUp, C::DpadDown);
}
