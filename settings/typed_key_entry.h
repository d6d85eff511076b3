#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ini_file.h"
#include "key_code.h"
#include "key_maps.h"

// What every table of the settings file (a player's keys, a player's pad)
// reads alike of one entry: the typed key, as written and as a code, the
// whole value as written, its line, and whether the entry takes effect. An
// entry type has the fields Source, SourceText, Key, Value, SourceRefused,
// TakesEffect and Line; the value is each table's own.
template <typename Entry>
void ReadTypedKey(const IniKeyValue& line, Entry& entry) {
  const std::string_view sourceText = line.Key.Key;
  const std::optional<uint16_t> source = ParseKeyCode(sourceText);
  entry.Source = source.value_or(0);
  entry.SourceText = std::string(TrimKeyCodeText(sourceText));
  entry.Key = std::string(sourceText);
  entry.Value = std::string(line.Value);
  entry.SourceRefused = !source;
  entry.Line = line.Key.Line;
}

// Among the first 32, a key that is typed (not 0), in the first slot of that
// key: the lookup stops at the first slot, so a later one never counts.
template <typename Entry>
bool TakesEffect(const std::vector<Entry>& earlier, const Entry& entry) {
  const std::size_t slot = earlier.size();
  if (slot >= KeyMapSlots || entry.Source == 0) return false;
  for (const Entry& before : earlier)
    if (before.Source == entry.Source) return false;
  return true;
}
