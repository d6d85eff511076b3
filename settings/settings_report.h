#pragma once

#include <string>

// Where the settings reader reports a key code text that is no number. The
// Windows program shows a modal error box and then posts the quit request;
// tests record the calls.
class SettingsReport {
 public:
  // `message` is the full text of the box: "Cant convert this number: "
  // followed by the refused text.
  virtual void ReportRefusedText(const std::string& message) = 0;
  // Asks the program to end once its message loop runs. Reading goes on.
  virtual void RequestEnd() = 0;

 protected:
  ~SettingsReport() = default;
};
