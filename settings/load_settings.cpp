#include "load_settings.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "ini_file.h"
#include "settings_entries.h"

namespace {

void Report(SettingsReport& report, const char* section, const SettingsEntry& entry, const std::string& text) {
  report.ReportRefusedText({section, entry.Key, entry.Value, entry.Line, text});
  report.RequestEnd();
}

void LoadPlayerSection(const IniFile& ini, bool isPlayer1, PlayerKeyMap& map, SettingsReport& report) {
  const std::vector<SettingsEntry> entries = ReadSettingsEntries(ini, isPlayer1);
  // Keys beyond the last slot are never read, so they cost no report.
  for (std::size_t slot = 0; slot < entries.size() && slot < KeyMapSlots; ++slot) {
    const SettingsEntry& entry = entries[slot];
    // Both texts are read even when the source is refused, so that every
    // refused text gets its own report.
    if (entry.SourceRefused) Report(report, PlayerSectionName(isPlayer1), entry, entry.SourceText);
    if (entry.TargetRefused) Report(report, PlayerSectionName(isPlayer1), entry, entry.TargetText);
    WriteKeyMapSlot(map, slot, entry.Source, entry.Target);
  }
}

}  // namespace

RoutingSettings LoadSettings(SettingsFile& file, SettingsReport& report) {
  std::string contents;
  if (!file.ReadSettingsFile(contents)) contents.clear();
  const IniFile ini(std::move(contents));

  RoutingSettings settings;
  settings.AskPlayer2 = ReadAskPlayer2(ini);
  LoadPlayerSection(ini, true, settings.Player1, report);
  LoadPlayerSection(ini, false, settings.Player2, report);
  return settings;
}
