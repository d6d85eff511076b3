/*
 * Builds the settings from the INI text: the file is read and parsed once, then the grab switch
 * and both pad sections are taken from it. Refused pad entries go to the report, which is also
 * asked to end the program; loading still runs through.
 */
#include "linux_settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "integer_text.h"
#include "pad_entries.h"

namespace {

// Entries past KeyMapSlots are neither written nor reported. An entry with both halves refused is
// reported twice, once for each.
void LoadPadSection(const IniFile& ini, bool isPad1, PlayerPadMap& map, SettingsReport& report) {
  const std::vector<PadEntry> entries = ReadPadEntries(ini, isPad1);
  for (std::size_t slot = 0; slot < entries.size() && slot < KeyMapSlots; ++slot) {
    const PadEntry& entry = entries[slot];
    const char* section = PadSectionName(isPad1);
    if (entry.SourceRefused) {
      report.ReportRefusedText({section, entry.Key, entry.Value, entry.Line, entry.SourceText, RefusalKind::NoNumber});
      report.RequestEnd();
    }
    if (entry.ControlRefused) {
      report.ReportRefusedText(
          {section, entry.Key, entry.Value, entry.Line, entry.ControlText, RefusalKind::NoPadControl});
      report.RequestEnd();
    }
    // Half a refused entry works nothing: the program ends anyway.
    if (!entry.Refused) WritePadMapSlot(map, slot, entry.Source, entry.Control);
  }
}

}  // namespace

bool ReadGrab(const IniFile& ini) {
  int32_t value = 0;
  const std::optional<std::string_view> text = ini.Value("settings", "grab");
  // Only the number 1 turns it on: "1" and "0x1" do; "2", "yes" or a missing key do not.
  return text && ReadIntegerText(*text, value) && value == 1;
}

LinuxSettings LoadLinuxSettings(SettingsFile& file, SettingsReport& report) {
  std::string contents;
  // A failed read counts as an empty file, so Grab becomes false.
  if (!file.ReadSettingsFile(contents)) contents.clear();
  const IniFile ini(std::move(contents));
  LinuxSettings settings;
  settings.Grab = ReadGrab(ini);
  LoadPadSection(ini, true, settings.Pads.Pad1, report);
  LoadPadSection(ini, false, settings.Pads.Pad2, report);
  return settings;
}
