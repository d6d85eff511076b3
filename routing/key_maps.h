#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t KeyMapSlots = 32;

// One player's table: slot i maps Source[i] to Target[i]. A target of 0
// means that nothing is sent for that source key. Made empty.
struct PlayerKeyMap {
  uint16_t Source[KeyMapSlots] = {};
  uint16_t Target[KeyMapSlots] = {};
};

// Target key of the first slot whose source key is `key`, or 0 when no slot
// holds it.
uint16_t LookupMappedKey(const PlayerKeyMap& map, uint16_t key);

// Writes slot `slot`. Any index outside 0..31 writes nothing and returns
// false.
bool WriteKeyMapSlot(PlayerKeyMap& map, std::size_t slot, uint16_t source, uint16_t target);
