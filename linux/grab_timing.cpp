/*
 * Decides from plain values, touching no device, whether a keyboard is claimed, when to take it
 * and what its events then become.
 */
#include "grab_timing.h"

bool IsClaimed(const RoutingState& state, uint32_t keyboard) {
  if (keyboard == 0) return false;
  return keyboard == state.Player1Keyboard || (state.AskPlayer2 && keyboard == state.Player2Keyboard);
}

GrabStep NextGrabStep(bool claimed, bool taken, bool anyKeyDown, bool eventsWaiting) {
  if (!claimed || taken) return GrabStep::Leave;
  if (anyKeyDown || eventsWaiting) return GrabStep::Wait;
  return GrabStep::Take;
}

TakenKey AfterTaking(int64_t eventMicroseconds, int64_t takenMicroseconds, int32_t value) {
  if (eventMicroseconds > takenMicroseconds) return TakenKey::Pass;
  // Taken at 1000, a press stamped 1000 is given back, a release or repeat is SystemHad, and 1001
  // passes.
  return value == 1 ? TakenKey::GiveBack : TakenKey::SystemHad;
}
