#include "key_maps.h"

uint16_t LookupMappedKey(const PlayerKeyMap& map, uint16_t key) {
  // The lowest matching slot is found as a minimum over all 32 slots, with
  // no early exit, so that the compiler can turn the scan into a few vector
  // compares. 16-bit indices keep every lane the width of a key code.
  constexpr int16_t NoSlot = static_cast<int16_t>(KeyMapSlots);
  int16_t first = NoSlot;
  for (int16_t slot = 0; slot < NoSlot; ++slot) {
    const int16_t candidate = map.Source[slot] == key ? slot : NoSlot;
    first = candidate < first ? candidate : first;
  }
  return first == NoSlot ? 0 : map.Target[first];
}

bool WriteKeyMapSlot(PlayerKeyMap& map, std::size_t slot, uint16_t source, uint16_t target) {
  if (slot >= KeyMapSlots) return false;
  map.Source[slot] = source;
  map.Target[slot] = target;
  return true;
}
