/*
 * Plain scans over a player's 32 slots: the lowest slot wins when two hold the same source key.
 */
#include "pad_maps.h"

PadControl LookupPadControl(const PlayerPadMap& map, uint16_t key) {
  // Key 0 is never typed, and an empty slot names no control anyway.
  for (std::size_t slot = 0; slot < KeyMapSlots; ++slot)
    if (map.Source[slot] == key) return map.Control[slot];
  return PadControl::None;
}

bool WritePadMapSlot(PlayerPadMap& map, std::size_t slot, uint16_t source, PadControl control) {
  // The index is unsigned, so a negative number converted to it is huge and fails here too.
  if (slot >= KeyMapSlots) return false;
  map.Source[slot] = source;
  map.Control[slot] = control;
  return true;
}

bool HasPadControls(const PlayerPadMap& map) {
  for (std::size_t slot = 0; slot < KeyMapSlots; ++slot)
    if (map.Source[slot] != 0 && map.Control[slot] != PadControl::None) return true;
  return false;
}
