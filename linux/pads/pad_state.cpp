/*
 * Keeps which keys hold which pad control and works out the output values from that on demand.
 * Presses and releases only change the holder list; Values reads it afresh, so no value is stored
 * here that could go stale.
 */
#include "pad_state.h"

namespace {

// One direction of an axis pushed fully, or at rest when both or neither.
int32_t Axis(bool toMinimum, bool toMaximum, int32_t minimum, int32_t maximum) {
  if (toMinimum == toMaximum) return 0;
  return toMinimum ? minimum : maximum;
}

}  // namespace

void PadState::Press(uint32_t keyboard, uint16_t code, PadControl control) {
  // None is no control: held as a target it would only use up room in the list.
  if (control == PadControl::None) return;
  holders_.Press(keyboard, code, static_cast<uint16_t>(control));
}

void PadState::Release(uint32_t keyboard, uint16_t code, PadControl control) {
  holders_.Release(keyboard, code, static_cast<uint16_t>(control));
}

void PadState::ReleaseKeyboard(uint32_t keyboard) { holders_.ReleaseKeyboard(keyboard); }

void PadState::ReleaseAll() { holders_.ReleaseAll(); }

void PadState::Values(int32_t (&values)[PadOutputCount]) const {
  using C = PadControl;
  const PadOutput(&outputs)[PadOutputCount] = PadOutputs();
  const C buttons[] = {C::A,    C::B,     C::X,     C::Y,              C::LeftBumper,     C::RightBumper,
                       C::Back, C::Start, C::Guide, C::LeftStickClick, C::RightStickClick};
  // One index runs through all outputs, so the steps below must keep the order of PadOutputs():
  // buttons 0 to 10, sticks 11 to 14, triggers 15 and 16, d-pad 17 and 18.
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
  // With only DpadLeft held this gives -1, with DpadRight too it gives 0.
  axis(C::DpadLeft, C::DpadRight);
  axis(C::DpadUp, C::DpadDown);
}
