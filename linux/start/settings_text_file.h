#pragma once

#include <cstddef>
#include <string>

#include "settings_file.h"
#include "settings_file_limit.h"

// Reads the whole settings file once, so that the settings reader and the
// search for the places of refused texts see the same text. Only a regular
// file of at most SettingsFileByteLimit bytes is read: a folder, pipe,
// device or socket named as the settings file is refused without a wait, so
// that nothing before the event loop can hang while the ending signals are
// held back for it.
class SettingsTextFile final : public SettingsFile {
 public:
  enum class Outcome { Read, Missing, Failed };

  Outcome Load(const std::string& path);
  const std::string& Text() const { return text_; }
  const std::string& Problem() const { return problem_; }

  bool ReadSettingsFile(std::string& contents) override;

 private:
  Outcome Refuse(const std::string& problem);

  bool exists_ = false;
  std::string text_;
  std::string problem_;
};
