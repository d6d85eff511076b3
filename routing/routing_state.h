#pragma once

#include <cstdint>

// Which keyboard belongs to which player, and the two switches that decide
// how events are taken.
struct RoutingState {
  uint32_t Player1Keyboard = 0;  // 0 = not assigned
  uint32_t Player2Keyboard = 0;  // 0 = not assigned
  bool AskPlayer2 = false;       // player 2 is asked for a keyboard of their own
  bool InputArmed = false;       // the prompt for player 1 is on screen
  // The player's keyboard went away: the player is asked for one again and
  // has it back when it returns, or by RETURN on a keyboard no player has.
  bool Player1Lost = false;
  bool Player2Lost = false;
};
