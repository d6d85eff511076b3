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
  for (std::size_t slot = 0; slot < KeyMapSlots; ++slot) {
    if (map.Source[slot] == key) return map.Target[slot];
  }
  return 0;
}

bool WriteKeyMapSlot(bool isPlayer1, std::size_t slot, uint16_t source, uint16_t target) {
  if (slot >= KeyMapSlots) return false;
  PlayerKeyMap& map = MapOf(isPlayer1);
  map.Source[slot] = source;
  map.Target[slot] = target;
  return true;
}

const PlayerKeyMap& KeyMapOf(bool isPlayer1) { return MapOf(isPlayer1); }
