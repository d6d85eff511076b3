#pragma once

#include <cstdint>

#include "key_event.h"

// Where the router sends what a player's table names for a typed key. Each
// front end carries it out by its own platform's rules: the Windows program
// injects keys, the Linux program presses and lets go keys of a keyboard of
// its own. Tests record the calls.
class KeySink {
 public:
  // `typed` went down (typed.Pressed) or up on a player's keyboard, and
  // that player's table names `target` (never 0) for it. Whose table it was
  // changes nothing on the way out: a platform has one keyboard to send on.
  virtual void SendTarget(const KeyEvent& typed, uint16_t target) = 0;
  // What `keyboard` holds down through the sink goes up now: the keyboard
  // went away, or changed hands.
  virtual void ReleaseKeysOf(uint32_t keyboard) = 0;

 protected:
  ~KeySink() = default;
};
