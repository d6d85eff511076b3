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

enum class TakenKey : uint8_t {
  Pass,       // came after the taking: the system gets it only if it is passed on
  SystemHad,  // came before: the system had it already
  GiveBack,   // a press the system had: it would never see its release
};

// What becomes of a key event of a taken keyboard, by the kernel's time of
// the event and the time the taking was done (microseconds of one clock).
// The events read after the taking may have come before it: they were
// queued, or read by the time the taking was done. An event of the very
// microsecond of the taking counts as one the system had: at worst a key
// typed in that instant is not passed on, but none is typed twice or left
// down.
TakenKey AfterTaking(int64_t eventMicroseconds, int64_t takenMicroseconds, int32_t value);
