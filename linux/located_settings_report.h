#pragma once

#include <string>

#include "settings_report.h"

// Reports refused texts one per line, each with its place in the file, and
// remembers that the program is to end. A terminal has no error box: the
// place tells the player which line to mend.
class LocatedSettingsReport final : public SettingsReport {
 public:
  // `write` gets each line, without its line end.
  LocatedSettingsReport(std::string path, void (*write)(const std::string& line))
      : path_(std::move(path)), write_(write) {}

  void ReportRefusedText(const RefusedText& refused) override;
  void RequestEnd() override { endRequested_ = true; }

  bool EndRequested() const { return endRequested_; }

 private:
  std::string path_;
  void (*write_)(const std::string& line);
  bool endRequested_ = false;
};
