#include "load_settings.h"

#include <cstddef>
#include <string>
#include <utility>

#include "ini_file.h"
#include "integer_text.h"
#include "key_code.h"
#include "key_maps.h"

namespace {

// Only this much of a target text is read; the rest of the value is ignored.
constexpr std::size_t TargetTextLength = 16;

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

  int32_t askPlayer2 = 0;
  const std::optional<std::string_view> askText = ini.Value("settings", "askplayer2");
  if (!askText || !ReadIntegerText(*askText, askPlayer2)) askPlayer2 = 0;
  state.AskPlayer2 = askPlayer2 == 1;

  LoadPlayerSection(ini, "player1", true, report);
  LoadPlayerSection(ini, "player2", false, report);
}
