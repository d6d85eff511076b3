#pragma once

#include <cstdint>

#include "key_event.h"
#include "pad_control.h"
#include "player.h"

// Where the router sends the pad control that a player's pad table names
// for a typed key. Only the Linux program has pads; tests record the calls.
class PadSink {
 public:
  // `typed` went down (typed.Pressed) or up on `player`'s keyboard, and the
  // player's pad table names `control` (never None) for it.
  virtual void SendPadControl(const KeyEvent& typed, Player player, PadControl control) = 0;
  // What `keyboard` holds on a pad through the sink is let go now: the
  // keyboard went away, or changed hands.
  virtual void ReleaseControlsOf(uint32_t keyboard) = 0;

 protected:
  ~PadSink() = default;
};
