#pragma once

#include <string>

#include "settings_file.h"

// Reads the whole settings file once, so that the settings reader and the
// search for the places of refused texts see the same text.
class SettingsTextFile final : public SettingsFile {
 public:
  enum class Outcome { Read, Missing, Failed };

  Outcome Load(const std::string& path);
  const std::string& Text() const { return text_; }
  const std::string& Problem() const { return problem_; }

  bool ReadSettingsFile(std::string& contents) override;

 private:
  bool exists_ = false;
  std::string text_;
  std::string problem_;
};
