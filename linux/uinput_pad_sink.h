#pragma once

#include <cstdint>

#include "pad_layout.h"
#include "pad_sink.h"
#include "pad_state.h"
#include "pad_writer.h"

// What the router sends to the players' pads: each player's controls held
// by the keys that work them, and every change one key event makes written
// at once. A player without a pad gets nothing.
class UinputPadSink final : public PadSink {
 public:
  // Either pad may be missing (nullptr): that player has no pad table.
  UinputPadSink(PadWriter* pad1, PadWriter* pad2) : pads_{{pad1, {}, {}}, {pad2, {}, {}}} {}

  void SendPadControl(const KeyEvent& typed, Player player, PadControl control) override;

  // A keyboard went away: what it held on either pad lets go.
  void ReleaseControlsOf(uint32_t keyboard) override;
  // The program ends: every pad is left centred and released.
  void ReleaseAll();

 private:
  struct Pad {
    PadWriter* Writer;
    PadState State;
    int32_t Sent[PadOutputCount];  // every output starts at rest, as the kernel makes it
  };
  static void Flush(Pad& pad);

  Pad pads_[2];
};
