#include "keyboard_grab.h"

#include <algorithm>
#include <string>

#include "grab_timing.h"
#include "input_keyboard.h"

void KeyboardGrab::Consider(InputKeyboard& keyboard, const RoutingState& state, bool eventsWaiting) {
  // Most events come from keyboards that are taken or no one's: those cost
  // no look at every key.
  if (keyboard.Taken()) return;
  const std::optional<Player> player = ClaimedBy(state, keyboard.Id());
  if (!player) return;
  if (NextGrabStep(true, false, keyboard.AnyKeyDown(), eventsWaiting) != GrabStep::Take) return;
  if (keyboard.ControlsBesideKeys().empty()) {
    // Events from the moment between the last read and the taking reach
    // the system, and are read later: the taking tells them apart.
    keyboard.Take();
    return;
  }
  if (std::find(told_.begin(), told_.end(), keyboard.Id()) != told_.end()) return;
  told_.push_back(keyboard.Id());
  notices_.WriteLine("Player " + std::to_string(NumberOf(*player)) + "'s keyboard " + keyboard.ControlsBesideKeys() +
                     " too: it is left to the system, which gets its keys as typed.");
}
