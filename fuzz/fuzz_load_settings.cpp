// Any byte string as the contents of the settings file: no crash, no
// undefined behaviour, every report with a place in "settings" (the count
// of players) or in a player's section, and at most one report for the
// count and one per key code text that can be read (up to eight sections
// of 32 entries of two texts each).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "key_maps.h"
#include "load_settings.h"
#include "player.h"
#include "settings_entries.h"

namespace {

class MemoryFile final : public SettingsFile {
 public:
  MemoryFile(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool ReadSettingsFile(std::string& contents) override {
    ++Reads;
    contents.assign(reinterpret_cast<const char*>(data_), size_);
    return true;
  }
  int Reads = 0;

 private:
  const uint8_t* data_;
  std::size_t size_;
};

bool Known(const std::string& section) {
  if (section == "settings") return true;
  for (std::size_t index = 0; index < MaxPlayers; ++index)
    if (section == PlayerSectionName(PlayerAt(index))) return true;
  return false;
}

class CountingReport final : public SettingsReport {
 public:
  void ReportRefusedText(const RefusedText& refused) override {
    ++Reports;
    if (refused.Line < 1 || !Known(refused.Section)) std::abort();
  }
  void RequestEnd() override { ++Ends; }
  int Reports = 0;
  int Ends = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  MemoryFile file(data, size);
  CountingReport report;
  LoadSettings(file, report);

  if (file.Reads != 1) std::abort();
  if (report.Reports != report.Ends || report.Reports > 1 + static_cast<int>(MaxPlayers * 2 * KeyMapSlots)) std::abort();
  return 0;
}
