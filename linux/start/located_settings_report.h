#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "settings_report.h"

// Reports refused texts one per line, each with its place in the file, and
// remembers that the program is to end. A terminal has no error box: the
// place tells the player which line to mend. The lines are kept until the
// reading is over, so that a text refused alike many times (a key repeated
// on many lines reads the value of its first one for each) is said once,
// with how often.
class LocatedSettingsReport final : public SettingsReport {
 public:
  // `write` gets each line, without its line end.
  LocatedSettingsReport(std::string path, void (*write)(const std::string& line))
      : path_(std::move(path)), write_(write) {}

  void ReportRefusedText(const RefusedText& refused) override;
  void RequestEnd() override { endRequested_ = true; }

  // Writes every line kept, in the order first reported, and forgets them.
  void WriteLines();

  bool EndRequested() const { return endRequested_; }

 private:
  struct KeptLine {
    std::string Text;
    std::size_t Times;  // how often it was reported
  };

  std::string path_;
  void (*write_)(const std::string& line);
  std::vector<KeptLine> lines_;
  bool endRequested_ = false;
};
