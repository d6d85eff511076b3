#include "parsed_settings.h"

#include <cstddef>
#include <utility>

#include "key_maps.h"

namespace {

void FillKeyMap(const std::vector<SettingsEntry>& entries, PlayerKeyMap& map) {
  for (std::size_t slot = 0; slot < entries.size() && slot < KeyMapSlots; ++slot)
    WriteKeyMapSlot(map, slot, entries[slot].Source, entries[slot].Target);
}

void FillPadMap(const std::vector<PadEntry>& entries, PlayerPadMap& map) {
  for (std::size_t slot = 0; slot < entries.size() && slot < KeyMapSlots; ++slot) {
    // Half a refused entry works nothing: the program ends anyway.
    if (!entries[slot].Refused) WritePadMapSlot(map, slot, entries[slot].Source, entries[slot].Control);
  }
}

}  // namespace

ParsedSettings::ParsedSettings(std::string fileBytes)
    : Ini(std::move(fileBytes)), Players(ReadPlayersSetting(Ini)), AskPlayer2(ReadAskPlayer2(Ini)), Grab(ReadGrab(Ini)) {
  for (std::size_t index = 0; index < MaxPlayers; ++index) {
    KeyTableEntries[index] = ReadSettingsEntries(Ini, PlayerAt(index));
    PadTableEntries[index] = ReadPadEntries(Ini, PlayerAt(index));
  }
  // "players" asks every player for a keyboard of their own, one place a
  // keyboard; without it, "askplayer2" keeps its two-player rules.
  Routing.Players = Players.Count;
  Routing.AskPlayer2 = Players.Stated || AskPlayer2;
  Routing.OnePlacePerKeyboard = Players.Stated;
  for (std::size_t index = 0; index < Routing.Players; ++index) {
    FillKeyMap(KeyTableEntries[index], Routing.Table(PlayerAt(index)));
    FillPadMap(PadTableEntries[index], Pads.Pad(PlayerAt(index)));
  }
}
