#pragma once

#include <cstddef>
#include <cstdint>

#include "player.h"

// A player's place: the keyboard they claimed by RETURN, and whether it went
// away. A player whose keyboard went away is asked for one again and has it
// back when it returns, or by RETURN on a keyboard no player has.
struct Seat {
  uint32_t Keyboard = 0;  // 0 = not assigned
  bool Lost = false;
};

// Which keyboard belongs to which player, and the switches that decide how
// events are taken.
struct RoutingState {
  Seat Seats[MaxPlayers];  // Seats[0] is player 1's
  uint8_t Players = 2;     // how many play; the seats beyond stay empty
  // Every player is asked for a keyboard of their own; without it player 1
  // alone is (ClaimingPlayers).
  bool AskPlayer2 = false;
  // A keyboard holds one player's place only. Without it RETURN on player
  // 1's keyboard while player 2 is asked for makes it player 2's too.
  bool OnePlacePerKeyboard = false;
  bool InputArmed = false;  // the prompt for player 1 is on screen
};

// How many players claim a keyboard of their own with RETURN, player 1
// first: every player who plays when each is asked, else player 1 alone,
// and every other keyboard then plays as player 2 without a claim.
constexpr std::size_t ClaimingPlayers(bool askPlayer2, std::size_t players) { return askPlayer2 ? players : 1; }
inline std::size_t ClaimingPlayers(const RoutingState& state) { return ClaimingPlayers(state.AskPlayer2, state.Players); }
