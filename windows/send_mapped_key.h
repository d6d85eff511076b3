#pragma once

#include <cstdint>

#include "key_side.h"

class KeyOutput;

// Injects the key that the player's table names for `key`, if any. `side`
// says which Shift or Control the player holds, for the release that goes
// before the target of a mapped Shift or Control.
void SendMappedKey(KeyOutput& output, uint16_t key, bool isPlayer1, bool keyDown, KeySide side);
