#pragma once

#include <cstdint>

#include "grab_witness.h"
#include "key_state.h"

// What the program asks of a keyboard's device beside its events: the keys
// it holds now, a new reading of them when the kernel lost events, and a
// grab for the program alone. The devices room carries it out on evdev;
// tests replace it with a recorder.
class KeyboardDevice {
 public:
  // The keys the device holds down now; false, with none, when it cannot
  // tell (it is gone).
  virtual bool KeysDown(uint8_t (&bits)[KeyState::ByteCount]) = 0;
  // The kernel lost events: calls `changed(context, code, value)` for each
  // key whose state on the device differs now from `noted`. False when the
  // device is gone.
  virtual bool Resync(const KeyState& noted, void (*changed)(void* context, uint16_t code, int32_t value),
                      void* context) = 0;
  // Grabs it for the program alone, `witness` holding what the system had
  // of its events in the moment of the grab. False, grabbing nothing, when
  // another program holds it, a key is down on it or the witness is in
  // doubt.
  virtual bool Grab(GrabWitness& witness) = 0;
  // Gives it back to the system.
  virtual void Ungrab() = 0;

 protected:
  ~KeyboardDevice() = default;
};
