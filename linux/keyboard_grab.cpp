#include "keyboard_grab.h"

#include "grab_timing.h"
#include "input_keyboard.h"

void KeyboardGrab::AfterEvents(InputKeyboard& keyboard, const RoutingState& state) {
  const bool claimed = IsClaimed(state, keyboard.Id());
  if (NextGrabStep(claimed, keyboard.Taken(), keyboard.AnyKeyDown(), !keyboard.ReadAll()) != GrabStep::Take) return;
  if (!keyboard.Take(passage_)) return;
  // A key that went down between the look and the taking reached the
  // system, whose release would not: given back, and tried again on the
  // keyboard's next event.
  if (keyboard.AnyKeyDown()) keyboard.GiveBack();
}
