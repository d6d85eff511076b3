#include "located_settings_report.h"

#include "control_characters.h"

void LocatedSettingsReport::ReportRefusedText(const RefusedText& refused) {
  // A settings file may hold any byte; control characters written to a
  // terminal as they are could move the cursor or change its state.
  write_(EscapeControlCharacters("keyforker: " + path_ + ": [" + refused.Section + "] " + refused.Key + "=" +
                                 refused.Value + ": " + RefusalReason(refused)));
}
