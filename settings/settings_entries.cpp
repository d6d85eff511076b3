/*
 * Turns the sections of an already parsed IniFile into the values the program acts on: two
 * switches, and one SettingsEntry for each key of a player's section, in slot order.
 */
#include "settings_entries.h"

#include <optional>
#include <string_view>

#include "integer_text.h"
#include "key_code.h"
#include "key_maps.h"
#include "typed_key_entry.h"

namespace {

bool ReadsAsOne(const IniFile& ini, std::string_view key) {
  int32_t value = 0;
  const std::optional<std::string_view> text = ini.Value("settings", key);
  // A missing key yields no text, so it counts as off like any number other than 1; the text must
  // be tested before it is dereferenced.
  return text && ReadIntegerText(*text, value) && value == 1;
}

}  // namespace

const char* PlayerSectionName(Player player) {
  static const char* const names[MaxPlayers] = {"player1", "player2", "player3", "player4",
                                                "player5", "player6", "player7", "player8"};
  return names[IndexOf(player)];
}

bool ReadAskPlayer2(const IniFile& ini) { return ReadsAsOne(ini, "askplayer2"); }

bool ReadGrab(const IniFile& ini) { return ReadsAsOne(ini, "grab"); }

std::vector<SettingsEntry> ReadSettingsEntries(const IniFile& ini, Player player) {
  // A repeated key reads the value of its first line, as the program's
  // lookup by name does.
  const std::vector<IniKeyValue> keys = ini.KeyValues(PlayerSectionName(player));
  std::vector<SettingsEntry> entries;
  entries.reserve(keys.size());
  for (const IniKeyValue& key : keys) {
    const std::string_view targetText = key.Value.substr(0, TargetTextLength);
    const std::optional<uint16_t> target = ParseKeyCode(targetText);
    SettingsEntry entry;
    ReadTypedKey(key, entry);
    entry.Target = target.value_or(0);
    entry.TargetText = std::string(TrimKeyCodeText(targetText));
    entry.TargetRefused = !target;
    entry.Refused = entry.SourceRefused || entry.TargetRefused;
    // The rule looks at the entries stored so far, so it runs before the push: the entry must not
    // meet itself as an earlier slot, and its refusal flags must already be set.
    entry.TakesEffect = TakesEffect(entries, entry);
    entries.push_back(std::move(entry));
  }
  return entries;
}
