// Any byte string as a settings file opened in the editor: the review and
// the check run without a crash or undefined behaviour, and what the editor
// writes, as loaded and after a few edits, the program reads as exactly the
// table the editor shows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "key_maps.h"
#include "load_settings.h"
#include "settings_document.h"
#include "settings_program.h"
#include "settings_check.h"
#include "settings_review.h"

namespace {

class MemoryFile final : public SettingsFile {
 public:
  explicit MemoryFile(std::string contents) : contents_(std::move(contents)) {}
  bool ReadSettingsFile(std::string& contents) override {
    contents = contents_;
    return true;
  }

 private:
  std::string contents_;
};

class CountingReport final : public SettingsReport {
 public:
  void ReportRefusedText(const RefusedText&) override { ++Reports; }
  void RequestEnd() override {}
  int Reports = 0;
};

void ExpectWrittenAsShown(const SettingsDocument& doc) {
  MemoryFile file(doc.ToBytes());
  CountingReport report;
  const RoutingSettings settings = LoadSettings(file, report).Routing;
  if (settings.AskPlayer2 != doc.AskPlayer2()) std::abort();
  bool refused = false;
  for (const bool isPlayer1 : {true, false}) {
    const std::vector<SettingsEntry>& entries = doc.Entries(isPlayer1);
    const PlayerKeyMap& map = isPlayer1 ? settings.Table(Player::One) : settings.Table(Player::Two);
    for (std::size_t slot = 0; slot < KeyMapSlots; ++slot) {
      const bool shown = slot < entries.size();
      if (map.Source[slot] != (shown ? entries[slot].Source : 0)) std::abort();
      if (map.Target[slot] != (shown ? entries[slot].Target : 0)) std::abort();
      if (shown && entries[slot].Refused) refused = true;
    }
  }
  if (refused != (report.Reports > 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<SettingsFinding> findings = ReviewSettings(bytes);
  for (const SettingsFinding& finding : findings) {
    if (finding.Line < 0) std::abort();
  }
  FormatSettingsCheck(bytes);
  // The pad tables, which only the Linux program reads, by the same review.
  SettingsProgram readingPads = WindowsSettingsProgram();
  readingPads.ReadsPads = true;
  for (const SettingsFinding& finding : ReviewSettings(bytes, readingPads)) {
    if (finding.Line < 0) std::abort();
  }
  FormatSettingsCheck(bytes, readingPads);

  SettingsDocument doc = SettingsDocument::FromBytes(bytes);
  ExpectWrittenAsShown(doc);
  // The last bytes choose a few edits, so that they reach every kind of file.
  const uint8_t pick = size > 0 ? data[size - 1] : 0;
  const bool isPlayer1 = (pick & 1) != 0;
  const std::size_t count = doc.Entries(isPlayer1).size();
  doc.Add(isPlayer1, static_cast<uint16_t>(pick * 3), static_cast<uint16_t>(pick));
  if (count > 0) {
    doc.Move(isPlayer1, pick % count, (pick & 2) != 0 ? 1 : -1);
    doc.Change(isPlayer1, (pick / 4) % count, 0x41, static_cast<uint16_t>(pick >> 1));
    doc.Remove(isPlayer1, (pick / 8) % count);
  }
  doc.SetAskPlayer2(!doc.AskPlayer2());
  ExpectWrittenAsShown(doc);
  return 0;
}
