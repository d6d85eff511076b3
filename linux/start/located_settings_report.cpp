#include "located_settings_report.h"

#include <algorithm>

#include "control_characters.h"

void LocatedSettingsReport::ReportRefusedText(const RefusedText& refused) {
  const RefusedText shown = ShownRefusal(refused);
  // A settings file may hold any byte; control characters written to a
  // terminal as they are could move the cursor or change its state.
  std::string line = EscapeControlCharacters("keyforker: " + path_ + ": [" + shown.Section + "] " + shown.Key + "=" +
                                             shown.Value + ": " + RefusalReason(shown));
  // At most about a thousand reports: 32 entries of 16 tables, two texts each.
  const auto same = std::find_if(lines_.begin(), lines_.end(), [&](const KeptLine& kept) { return kept.Text == line; });
  if (same != lines_.end()) {
    ++same->Times;
  } else {
    lines_.push_back({std::move(line), 1});
  }
}

void LocatedSettingsReport::WriteLines() {
  for (const KeptLine& line : lines_)
    write_(line.Times == 1 ? line.Text : line.Text + " (" + std::to_string(line.Times) + " times)");
  lines_.clear();
}
