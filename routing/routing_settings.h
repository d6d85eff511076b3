#pragma once

#include "key_maps.h"
#include "player.h"

// What the router takes from the settings file: how many play, whether the
// players after player 1 are asked for keyboards of their own, and every
// player's table.
struct RoutingSettings {
  bool AskPlayer2 = false;
  uint8_t Players = 2;
  bool OnePlacePerKeyboard = false;
  PlayerKeyMap Tables[MaxPlayers];

  PlayerKeyMap& Table(Player player) { return Tables[IndexOf(player)]; }
  const PlayerKeyMap& Table(Player player) const { return Tables[IndexOf(player)]; }
};
