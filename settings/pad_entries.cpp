/*
 * Builds each entry from one line of the section: the value is parsed as a control here, while
 * ReadTypedKey fills in the key side.
 */
#include "pad_entries.h"

#include <optional>
#include <utility>

#include "key_code.h"
#include "pad_control_names.h"
#include "typed_key_entry.h"

const char* PadSectionName(Player player) {
  static const char* const names[MaxPlayers] = {"pad1", "pad2", "pad3", "pad4", "pad5", "pad6", "pad7", "pad8"};
  return names[IndexOf(player)];
}

std::vector<PadEntry> ReadPadEntries(const IniFile& ini, Player player) {
  const std::vector<IniKeyValue> keys = ini.KeyValues(PadSectionName(player));
  std::vector<PadEntry> entries;
  entries.reserve(keys.size());
  for (const IniKeyValue& key : keys) {
    const std::optional<PadControl> control = ParsePadControl(key.Value);
    PadEntry entry;
    ReadTypedKey(key, entry);
    entry.Control = control.value_or(PadControl::None);
    entry.ControlText = std::string(TrimKeyCodeText(key.Value));
    entry.ControlRefused = !control;
    // Needs SourceRefused, so ReadTypedKey has to run before this.
    entry.Refused = entry.SourceRefused || entry.ControlRefused;
    // Judged against the earlier slots only, before this entry joins them; otherwise it would meet
    // itself as a repeat of its own key.
    entry.TakesEffect = TakesEffect(entries, entry);
    entries.push_back(std::move(entry));
  }
  return entries;
}
