#pragma once

#include "refused_text.h"

// Where the settings reader reports a key code text that is no number. The
// Windows program shows a modal error box and then posts the quit request;
// the Linux program writes a line with the place and ends before it opens
// any device; tests record the calls.
class SettingsReport {
 public:
  virtual void ReportRefusedText(const RefusedText& refused) = 0;
  // Asks the program to end once its start is over. Reading goes on.
  virtual void RequestEnd() = 0;

 protected:
  ~SettingsReport() = default;
};
