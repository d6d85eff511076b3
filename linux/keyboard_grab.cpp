#include "keyboard_grab.h"

#include "grab_timing.h"
#include "input_keyboard.h"

void KeyboardGrab::AfterEvents(InputKeyboard& keyboard, const RoutingState& state) {
  // Most events come from keyboards that are taken or no one's: those cost
  // no look at every key.
  if (!IsClaimed(state, keyboard.Id()) || keyboard.Taken()) return;
  if (NextGrabStep(true, false, keyboard.AnyKeyDown(), !keyboard.ReadAll()) != GrabStep::Take) return;
  // A key pressed in the moment between the last read and the taking would
  // reach the system and its release not; the moment is left open.
  keyboard.Take(passage_);
}
