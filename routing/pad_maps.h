#pragma once

#include <cstddef>
#include <cstdint>

#include "key_maps.h"
#include "pad_control.h"
#include "player.h"

// One player's pad table: slot i works Control[i] when Source[i] is typed.
// As many slots as a key table. Made empty.
struct PlayerPadMap {
  uint16_t Source[KeyMapSlots] = {};
  PadControl Control[KeyMapSlots] = {};
};

// Every player's pad table. Only the Linux program reads them.
struct PadTables {
  PlayerPadMap Pads[MaxPlayers];

  PlayerPadMap& Pad(Player player) { return Pads[IndexOf(player)]; }
  const PlayerPadMap& Pad(Player player) const { return Pads[IndexOf(player)]; }
};

// The control of the first slot whose source key is `key`, or None.
PadControl LookupPadControl(const PlayerPadMap& map, uint16_t key);

// Writes slot `slot`; any index outside 0..31 writes nothing and returns false.
bool WritePadMapSlot(PlayerPadMap& map, std::size_t slot, uint16_t source, PadControl control);

// The table names at least one control for a key that can be typed: the
// player gets a pad.
bool HasPadControls(const PlayerPadMap& map);
