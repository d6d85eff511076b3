#include "key_maps.h"

namespace {

PlayerKeyMap Player1KeyMap;
PlayerKeyMap Player2KeyMap;

PlayerKeyMap& MapOf(bool isPlayer1) { return isPlayer1 ? Player1KeyMap : Player2KeyMap; }

}  // namespace

void ClearKeyMaps() {
  Player1KeyMap = PlayerKeyMap{};
  Player2KeyMap = PlayerKeyMap{};
}

uint16_t LookupMappedKey(uint16_t key, bool isPlayer1) {
  const PlayerKeyMap& map = MapOf(isPlayer1);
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

bool WriteKeyMapSlot(bool isPlayer1, std::size_t slot, uint16_t source, uint16_t target) {
  if (slot >= KeyMapSlots) return false;
  PlayerKeyMap& map = MapOf(isPlayer1);
  map.Source[slot] = source;
  map.Target[slot] = target;
  return true;
}

const PlayerKeyMap& KeyMapOf(bool isPlayer1) { return MapOf(isPlayer1); }
