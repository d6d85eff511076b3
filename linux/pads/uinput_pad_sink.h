#pragma once

#include <cstddef>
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
  // The players' pads in player order; any may be missing (nullptr): that
  // player has no pad table. Players past the list have none either.
  template <std::size_t Count>
  explicit UinputPadSink(PadWriter* const (&writers)[Count]) {
    static_assert(Count <= MaxPlayers, "a pad per player at most");
    for (std::size_t i = 0; i < Count; ++i) pads_[i].Writer = writers[i];
  }

  void SendPadControl(const KeyEvent& typed, Player player, PadControl control) override;

  // A keyboard went away: what it held on any pad lets go.
  void ReleaseControlsOf(uint32_t keyboard) override;
  // The program ends: every pad is left centred and released.
  void ReleaseAll();

 private:
  struct Pad {
    PadWriter* Writer = nullptr;
    PadState State;
    int32_t Sent[PadOutputCount] = {};  // every output starts at rest, as the kernel makes it
  };
  static void Flush(Pad& pad);

  Pad pads_[MaxPlayers];
};
