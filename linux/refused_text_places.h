#pragma once

#include <string>
#include <vector>

#include "settings_report.h"

// Where a key code text that is no number stands in the settings file.
struct RefusedTextPlace {
  std::string Section;  // "player1" or "player2"
  std::string Key;      // the entry's key, as read
  std::string Value;    // the entry's value, as read
  std::string Message;  // the report the settings reader makes for it
};

// Every refused text of `contents`, in the order in which the settings
// reader reports them: "player1" before "player2", entries in file order,
// the key before the value.
std::vector<RefusedTextPlace> FindRefusedTexts(const std::string& contents);

// Reports refused texts one per line, each with its place in the file, and
// remembers that the program is to end. A terminal has no error box: the
// place tells the player which line to mend.
class LocatedSettingsReport final : public SettingsReport {
 public:
  // `write` gets each line, without its line end.
  LocatedSettingsReport(std::string path, std::vector<RefusedTextPlace> places,
                        void (*write)(const std::string& line))
      : path_(std::move(path)), places_(std::move(places)), write_(write) {}

  void ReportRefusedText(const std::string& message) override;
  void RequestEnd() override { endRequested_ = true; }

  bool EndRequested() const { return endRequested_; }

 private:
  std::string path_;
  std::vector<RefusedTextPlace> places_;
  void (*write_)(const std::string& line);
  std::size_t reported_ = 0;
  bool endRequested_ = false;
};
