// Any byte string as a settings file opened in the editor: the review and
// the check run without a crash or undefined behaviour, and what the editor
// writes, as loaded, after a few edits of a table and after a count of
// players is chosen, the program reads as exactly the tables the editor
// shows, and the Linux program with the "grab" of the file opened.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "key_maps.h"
#include "load_settings.h"
#include "player.h"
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

// The program reads every table shown as the editor shows it: those of the
// players who play as the router takes them, the rest as they will read
// once their players play. "grab", which the editor neither shows nor
// changes, reads for the Linux program as it did in the file opened.
void ExpectWrittenAsShown(const SettingsDocument& doc, bool grabOpened) {
  MemoryFile file(doc.ToBytes());
  CountingReport report;
  const ParsedSettings settings = LoadSettings(file, report);
  if (settings.AskPlayer2 != doc.AskPlayer2() || settings.Grab != grabOpened) std::abort();
  if (settings.Players.Stated != doc.PlayersStated() || settings.Players.Refused != doc.PlayersRefused()) std::abort();
  if (settings.Routing.Players != doc.Players()) std::abort();
  bool refused = doc.PlayersRefused();
  for (std::size_t index = 0; index < MaxPlayers; ++index) {
    const Player player = PlayerAt(index);
    const std::vector<SettingsEntry>& entries = doc.Entries(player);
    const std::vector<SettingsEntry>& read = settings.KeyEntries(player);
    if (read.size() != entries.size()) std::abort();
    for (std::size_t slot = 0; slot < entries.size(); ++slot) {
      if (read[slot].Source != entries[slot].Source || read[slot].Target != entries[slot].Target) std::abort();
    }
    if (index >= doc.Players()) continue;
    const PlayerKeyMap& map = settings.Routing.Table(player);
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
  // The pad tables and "grab", which only the Linux program reads, by the
  // same review.
  SettingsProgram readingPads = WindowsSettingsProgram();
  readingPads.ReadsPads = true;
  readingPads.ReadsGrab = true;
  for (const SettingsFinding& finding : ReviewSettings(bytes, readingPads)) {
    if (finding.Line < 0) std::abort();
  }
  FormatSettingsCheck(bytes, readingPads);

  const bool grab = ParsedSettings(bytes).Grab;
  SettingsDocument doc = SettingsDocument::FromBytes(bytes);
  ExpectWrittenAsShown(doc, grab);
  // The last bytes choose a few edits, so that they reach every kind of
  // file: a table, mostly one shown, and the count of players.
  const uint8_t pick = size > 0 ? data[size - 1] : 0;
  const uint8_t more = size > 1 ? data[size - 2] : 0;
  const Player player = PlayerAt((pick & 1) != 0 ? (more >> 4) % doc.Players() : (more >> 4) % MaxPlayers);
  const std::size_t count = doc.Entries(player).size();
  doc.Add(player, static_cast<uint16_t>(pick * 3), static_cast<uint16_t>(pick));
  if (count > 0) {
    doc.Move(player, pick % count, (pick & 2) != 0 ? 1 : -1);
    doc.Change(player, (pick / 4) % count, 0x41, static_cast<uint16_t>(pick >> 1));
    doc.Remove(player, (pick / 8) % count);
  }
  doc.SetAskPlayer2(!doc.AskPlayer2());
  ExpectWrittenAsShown(doc, grab);
  // 1 stands for no count.
  const std::size_t players = 1 + more % MaxPlayers;
  doc.SetPlayers(players == 1 ? std::nullopt : std::optional<std::size_t>(players));
  if (doc.PlayersStated() != (players != 1) || doc.PlayersRefused() || doc.Players() != std::max<std::size_t>(players, 2))
    std::abort();
  ExpectWrittenAsShown(doc, grab);
  return 0;
}
