#include "grab_timing.h"

bool IsClaimed(const RoutingState& state, uint32_t keyboard) {
  if (keyboard == 0) return false;
  return keyboard == state.Player1Keyboard || (state.AskPlayer2 && keyboard == state.Player2Keyboard);
}

bool AnyKeyDown(const uint8_t* keyBits, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i)
    if (keyBits[i] != 0) return true;
  return false;
}

GrabStep NextGrabStep(bool claimed, bool taken, bool anyKeyDown, bool eventsWaiting) {
  if (!claimed || taken) return GrabStep::Leave;
  if (anyKeyDown || eventsWaiting) return GrabStep::Wait;
  return GrabStep::Take;
}
