#pragma once

#include <string>

#include "settings_file.h"

// The settings file on disk: read whole, never written.
class Win32SettingsFile final : public SettingsFile {
 public:
  // The file beside the program: its own path with ".ini".
  Win32SettingsFile() = default;
  // A file named by the caller, for tests.
  explicit Win32SettingsFile(std::string path) : path_(std::move(path)) {}

  bool ReadSettingsFile(std::string& contents) override;

 private:
  std::string path_;
};

// The settings path of the running program.
std::string SettingsPathOfProgram();
