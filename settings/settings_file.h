#pragma once

#include <string>

// The settings file beside the program. The settings reader never opens a
// file itself: the Windows program reads it through the platform, and tests
// hand in contents held in memory.
class SettingsFile {
 public:
  // Fills `contents` with the whole file and returns true, or returns false
  // when there is no file to read.
  virtual bool ReadSettingsFile(std::string& contents) = 0;

 protected:
  ~SettingsFile() = default;
};
