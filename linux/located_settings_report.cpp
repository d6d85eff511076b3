#include "located_settings_report.h"

#include "control_characters.h"

void LocatedSettingsReport::ReportRefusedText(const RefusedText& refused) {
  const RefusedText shown = ShownRefusal(refused);
  // A settings file may hold any byte; control characters written to a
  // terminal as they are could move the cursor or change its state.
  write_(EscapeControlCharacters("keyforker: " + path_ + ": [" + shown.Section + "] " + shown.Key + "=" + shown.Value +
                                 ": " + RefusalReason(shown)));
}
