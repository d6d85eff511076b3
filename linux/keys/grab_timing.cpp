/*
 * Tells who claimed a keyboard and whether it can be taken yet, from the routing state and the
 * caller's flags alone.
 */
#include "grab_timing.h"

bool IsClaimed(const RoutingState& state, uint32_t keyboard) { return ClaimedBy(state, keyboard).has_value(); }

std::optional<Player> ClaimedBy(const RoutingState& state, uint32_t keyboard) {
  // Keyboard 0 is never claimed, even if a seat holds 0.
  if (keyboard == 0) return std::nullopt;
  // Without askplayer2 only player 1 claims a keyboard.
  const std::size_t claiming = state.AskPlayer2 ? state.Players : 1;
  for (std::size_t i = 0; i < claiming; ++i)
    if (state.Seats[i].Keyboard == keyboard) return PlayerAt(i);
  return std::nullopt;
}

GrabStep NextGrabStep(bool claimed, bool taken, bool anyKeyDown, bool eventsWaiting) {
  // Comes first, so an unclaimed keyboard with a key down gives Leave, not Wait.
  if (!claimed || taken) return GrabStep::Leave;
  if (anyKeyDown || eventsWaiting) return GrabStep::Wait;
  return GrabStep::Take;
}
