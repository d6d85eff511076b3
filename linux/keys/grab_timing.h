#pragma once

#include <cstdint>
#include <optional>

#include "routing_state.h"

// A keyboard that a player made their own by pressing RETURN on it. With
// askplayer2 off every other keyboard also counts for player 2, but none
// of them is claimed.
bool IsClaimed(const RoutingState& state, uint32_t keyboard);
// The player who claimed `keyboard`; nothing for a keyboard no one claimed.
std::optional<Player> ClaimedBy(const RoutingState& state, uint32_t keyboard);

enum class GrabStep : uint8_t {
  Leave,  // not to be taken: unclaimed, or taken already
  Wait,   // to be taken once every key is up and every event read
  Take,
};

// When a claimed keyboard is taken for the program alone. Not while any of
// its keys is down: the system saw that key go down, would never see it
// come up, and would keep it held (the claiming RETURN among them). Not
// while events wait unread either: those the system saw already, and
// passing them on would type them twice.
GrabStep NextGrabStep(bool claimed, bool taken, bool anyKeyDown, bool eventsWaiting);
