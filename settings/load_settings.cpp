#include "load_settings.h"

#include <cstddef>
#include <string>
#include <utility>

#include "ini_file.h"
#include "key_code.h"
#include "key_maps.h"
#include "settings_entries.h"

namespace {

void LoadPlayerSection(const IniFile& ini, const char* section, bool isPlayer1, SettingsReport& report) {
  // Keys beyond the last slot are never parsed, so they cost no report.
  const std::vector<IniEntry> entries = ini.SectionValues(section, KeyMapSlots);
  for (std::size_t slot = 0; slot < entries.size(); ++slot) {
    const IniEntry& entry = entries[slot];
    // Both texts are parsed even when the source is refused, so that every
    // refused text gets its own report.
    const uint16_t source = ParseKeyCode(entry.Key, report);
    const uint16_t target = ParseKeyCode(entry.Value.substr(0, TargetTextLength), report);
    WriteKeyMapSlot(isPlayer1, slot, source, target);
  }
}

}  // namespace

void LoadSettings(SettingsFile& file, RoutingState& state, SettingsReport& report) {
  std::string contents;
  if (!file.ReadSettingsFile(contents)) contents.clear();
  const IniFile ini(std::move(contents));

  state.AskPlayer2 = ReadAskPlayer2(ini);

  LoadPlayerSection(ini, "player1", true, report);
  LoadPlayerSection(ini, "player2", false, report);
}
