/*
 * Applies each typed key to its player's pad state, then writes the difference between that state
 * and what was last sent. Every change of state is followed by Flush, which keeps Sent in step
 * with the device.
 */
#include "uinput_pad_sink.h"

#include <cstddef>

void UinputPadSink::SendPadControl(const KeyEvent& typed, Player player, PadControl control) {
  Pad& pad = pads_[IndexOf(player)];
  // Flush writes through Writer unchecked, so a pad without one is passed over here.
  if (pad.Writer == nullptr) return;
  if (typed.Pressed) {
    pad.State.Press(typed.Keyboard, typed.Code, control);
  } else {
    pad.State.Release(typed.Keyboard, typed.Code, control);
  }
  Flush(pad);
}

void UinputPadSink::ReleaseControlsOf(uint32_t keyboard) {
  for (Pad& pad : pads_) {
    if (pad.Writer == nullptr) continue;
    pad.State.ReleaseKeyboard(keyboard);
    Flush(pad);
  }
}

void UinputPadSink::ReleaseAll() {
  for (Pad& pad : pads_) {
    if (pad.Writer == nullptr) continue;
    pad.State.ReleaseAll();
    Flush(pad);
  }
}

void UinputPadSink::Flush(Pad& pad) {
  // Only what changed is written, so that a repeat or a second key on a
  // held control costs no system call.
  int32_t values[PadOutputCount];
  pad.State.Values(values);
  PadChange changes[PadOutputCount];
  std::size_t count = 0;
  const PadOutput(&outputs)[PadOutputCount] = PadOutputs();
  for (std::size_t i = 0; i < PadOutputCount; ++i) {
    // With the left stick held left, pressing right too moves ABS_X from -32768 to 0: one change
    // is written.
    if (values[i] == pad.Sent[i]) continue;
    changes[count++] = {outputs[i].Type, outputs[i].Code, values[i]};
    pad.Sent[i] = values[i];
  }
  if (count > 0) pad.Writer->WritePad(changes, count);
}
