#include "pad_entries.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "key_code.h"
#include "key_maps.h"
#include "pad_control_names.h"

std::vector<PadEntry> ReadPadEntries(const IniFile& ini, bool isPad1) {
  const std::vector<IniKeyValue> keys = ini.KeyValues(PadSectionName(isPad1));
  std::vector<PadEntry> entries;
  entries.reserve(keys.size());
  for (std::size_t slot = 0; slot < keys.size(); ++slot) {
    const std::string_view sourceText = keys[slot].Key.Key;
    const std::optional<uint16_t> source = ParseKeyCode(sourceText);
    const std::optional<PadControl> control = ParsePadControl(keys[slot].Value);
    PadEntry entry;
    entry.Source = source.value_or(0);
    entry.Control = control.value_or(PadControl::None);
    entry.SourceText = std::string(TrimKeyCodeText(sourceText));
    entry.ControlText = std::string(TrimKeyCodeText(keys[slot].Value));
    entry.Key = std::string(sourceText);
    entry.Value = std::string(keys[slot].Value);
    entry.SourceRefused = !source;
    entry.ControlRefused = !control;
    entry.Refused = !source || !control;
    entry.TakesEffect = slot < KeyMapSlots && entry.Source != 0;
    for (std::size_t earlier = 0; earlier < slot && entry.TakesEffect; ++earlier) {
      if (entries[earlier].Source == entry.Source) entry.TakesEffect = false;
    }
    entry.Line = keys[slot].Key.Line;
    entries.push_back(std::move(entry));
  }
  return entries;
}
