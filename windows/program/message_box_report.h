#pragma once

#include "settings_report.h"

// Tells the user about a refused key code text in a modal error box and asks
// the program to end. The end is a posted quit message: start-up runs on to
// its end, every later box closes by itself when its own modal loop meets
// the message, and the main message loop then stops.
class MessageBoxReport final : public SettingsReport {
 public:
  void ReportRefusedText(const RefusedText& refused) override;
  void RequestEnd() override;
};
