#pragma once

#include <cstdint>

class KeyOutput;

// Injects the key that the player's table names for `key`, if any.
void SendMappedKey(KeyOutput& output, uint16_t key, bool isPlayer1, bool keyDown);
