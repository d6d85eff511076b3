/*
 * Parses the file's bytes into one ParsedSettings value and then walks its finished entries to
 * report the refused ones. Each entry already carries its refusal flags, texts and line, so the
 * walkers here only pass them on through Report. The player count in Routing limits which tables
 * are walked, and the program's ReadsPads decides whether pad tables are walked at all.
 */
#include "load_settings.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "key_maps.h"

namespace {

// Pairs the two calls, so no refusal here is reported without also asking for the end; the caller
// then goes on with its next text.
void Report(SettingsReport& report, const RefusedText& refused) {
  report.ReportRefusedText(refused);
  report.RequestEnd();
}

void ReportKeyTable(const std::vector<SettingsEntry>& entries, Player player, SettingsReport& report) {
  const char* section = PlayerSectionName(player);
  for (std::size_t slot = 0; slot < entries.size() && slot < KeyMapSlots; ++slot) {
    const SettingsEntry& entry = entries[slot];
    // Both texts are read even when the source is refused, so that every
    // refused text gets its own report.
    if (entry.SourceRefused) Report(report, {section, entry.Key, entry.Value, entry.Line, entry.SourceText});
    if (entry.TargetRefused) Report(report, {section, entry.Key, entry.Value, entry.Line, entry.TargetText});
  }
}

void ReportPadTable(const std::vector<PadEntry>& entries, Player player, SettingsReport& report) {
  const char* section = PadSectionName(player);
  for (std::size_t slot = 0; slot < entries.size() && slot < KeyMapSlots; ++slot) {
    const PadEntry& entry = entries[slot];
    if (entry.SourceRefused) {
      Report(report, {section, entry.Key, entry.Value, entry.Line, entry.SourceText, RefusalKind::NoNumber});
    }
    if (entry.ControlRefused) {
      Report(report, {section, entry.Key, entry.Value, entry.Line, entry.ControlText, RefusalKind::NoPadControl});
    }
  }
}

}  // namespace

ParsedSettings LoadSettings(SettingsFile& file, SettingsReport& report) {
  return LoadSettings(file, report, WindowsSettingsProgram());
}

ParsedSettings LoadSettings(SettingsFile& file, SettingsReport& report, const SettingsProgram& program) {
  std::string contents;
  // After a failed read nothing of a partly filled buffer may be parsed, so it becomes the empty
  // text.
  if (!file.ReadSettingsFile(contents)) contents.clear();
  ParsedSettings settings(std::move(contents));
  const PlayersSetting& players = settings.Players;
  // A refused count leaves two players: "players=9" is reported here, and the tables of players 1
  // and 2 are still checked below.
  if (players.Refused) {
    Report(report, {"settings", players.Key, players.Value, players.Line, players.Value, RefusalKind::NoPlayerCount});
  }
  // The tables of players who do not play are never read.
  for (std::size_t index = 0; index < settings.Routing.Players; ++index)
    ReportKeyTable(settings.KeyEntries(PlayerAt(index)), PlayerAt(index), report);
  if (program.ReadsPads) {
    for (std::size_t index = 0; index < settings.Routing.Players; ++index)
      ReportPadTable(settings.PadEntries(PlayerAt(index)), PlayerAt(index), report);
  }
  return settings;
}
