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
    : Ini(std::move(fileBytes)),
      AskPlayer2(ReadAskPlayer2(Ini)),
      Grab(ReadGrab(Ini)),
      Player1Entries(ReadSettingsEntries(Ini, true)),
      Player2Entries(ReadSettingsEntries(Ini, false)),
      Pad1Entries(ReadPadEntries(Ini, true)),
      Pad2Entries(ReadPadEntries(Ini, false)) {
  Routing.AskPlayer2 = AskPlayer2;
  FillKeyMap(Player1Entries, Routing.Table(Player::One));
  FillKeyMap(Player2Entries, Routing.Table(Player::Two));
  FillPadMap(Pad1Entries, Pads.Pad(Player::One));
  FillPadMap(Pad2Entries, Pads.Pad(Player::Two));
}
