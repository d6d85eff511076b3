#pragma once

#include "key_maps.h"

// What the router takes from the settings file: whether player 2 is asked
// for a keyboard of their own, and both players' tables.
struct RoutingSettings {
  bool AskPlayer2 = false;
  PlayerKeyMap Player1;
  PlayerKeyMap Player2;
};
