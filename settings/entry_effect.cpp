/*
 * Judges parsed entries by what the given program would do with them. The two per-entry tests ask
 * whether the typed key is taken; AnyEntryTakesEffect also asks whether that key arrives and, for
 * key entries, whether the target can be sent.
 */
#include "entry_effect.h"

#include <algorithm>
#include <cstddef>

namespace {

bool TypedKeyArrives(uint16_t code, const SettingsProgram& program) {
  return program.ReadsTypedKey(code) && program.WhyTypedKeyNeverArrives(code) == nullptr;
}

}  // namespace

bool KeyEntryTakesKey(const SettingsEntry& entry, const SettingsProgram& program) {
  return entry.TakesEffect && entry.Target != 0 && program.ReadsTypedKey(entry.Source);
}

bool PadEntryTakesKey(const PadEntry& entry, const SettingsProgram& program) {
  return program.ReadsPads && entry.TakesEffect && !entry.Refused && program.ReadsTypedKey(entry.Source);
}

bool AnyEntryTakesEffect(const ParsedSettings& settings, const SettingsProgram& program) {
  // Tables beyond the number of players are not looked at, so entries there never count.
  for (std::size_t index = 0; index < settings.Routing.Players; ++index) {
    const Player player = PlayerAt(index);
    const std::vector<SettingsEntry>& keys = settings.KeyEntries(player);
    if (std::any_of(keys.begin(), keys.end(), [&](const SettingsEntry& entry) {
          return KeyEntryTakesKey(entry, program) && TypedKeyArrives(entry.Source, program) &&
                 program.WhyKeyIsNeverSent(entry.Target) == nullptr;
        }))
      return true;
    const std::vector<PadEntry>& pads = settings.PadEntries(player);
    if (std::any_of(pads.begin(), pads.end(), [&](const PadEntry& entry) {
          // A pad control has no target key to check, so the typed key's arrival settles it.
          return PadEntryTakesKey(entry, program) && TypedKeyArrives(entry.Source, program);
        }))
      return true;
  }
  return false;
}
