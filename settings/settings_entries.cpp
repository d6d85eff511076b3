#include "settings_entries.h"

#include <optional>
#include <string_view>

#include "integer_text.h"
#include "key_code.h"
#include "key_maps.h"

bool ReadAskPlayer2(const IniFile& ini) {
  int32_t value = 0;
  const std::optional<std::string_view> text = ini.Value("settings", "askplayer2");
  return text && ReadIntegerText(*text, value) && value == 1;
}

std::vector<SettingsEntry> ReadSettingsEntries(const IniFile& ini, bool isPlayer1) {
  // A repeated key reads the value of its first line, as the program's
  // lookup by name does.
  const std::vector<IniKeyValue> keys = ini.KeyValues(PlayerSectionName(isPlayer1));
  std::vector<SettingsEntry> entries;
  entries.reserve(keys.size());
  for (std::size_t slot = 0; slot < keys.size(); ++slot) {
    const std::string_view sourceText = keys[slot].Key.Key;
    const std::string_view targetText = keys[slot].Value.substr(0, TargetTextLength);
    const std::optional<uint16_t> source = ParseKeyCode(sourceText);
    const std::optional<uint16_t> target = ParseKeyCode(targetText);
    SettingsEntry entry;
    entry.Source = source.value_or(0);
    entry.Target = target.value_or(0);
    entry.SourceText = std::string(TrimKeyCodeText(sourceText));
    entry.TargetText = std::string(TrimKeyCodeText(targetText));
    entry.Key = std::string(sourceText);
    entry.Value = std::string(keys[slot].Value);
    entry.SourceRefused = !source;
    entry.TargetRefused = !target;
    entry.Refused = !source || !target;
    entry.TakesEffect = slot < KeyMapSlots && entry.Source != 0;
    for (std::size_t earlier = 0; earlier < slot && entry.TakesEffect; ++earlier) {
      if (entries[earlier].Source == entry.Source) entry.TakesEffect = false;
    }
    entry.Line = keys[slot].Key.Line;
    entries.push_back(std::move(entry));
  }
  return entries;
}
