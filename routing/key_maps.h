#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t KeyMapSlots = 32;

// One player's table: slot i maps Source[i] to Target[i]. A target of 0
// means that nothing is sent for that source key.
struct PlayerKeyMap {
  uint16_t Source[KeyMapSlots];
  uint16_t Target[KeyMapSlots];
};

// Both tables live for the whole run; they are filled once at start-up and
// only read afterwards.
void ClearKeyMaps();

// Target key of the first slot whose source key is `key`, or 0 when no slot
// holds it.
uint16_t LookupMappedKey(uint16_t key, bool isPlayer1);

// Writes slot `slot` of one player's table. Any index outside 0..31 writes
// nothing and returns false.
bool WriteKeyMapSlot(bool isPlayer1, std::size_t slot, uint16_t source, uint16_t target);

// Read-only view of a table, for inspection by tests and tools.
const PlayerKeyMap& KeyMapOf(bool isPlayer1);
