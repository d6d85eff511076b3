#pragma once

#include <string>
#include <utility>
#include <vector>

#include "settings_file.h"
#include "settings_report.h"

// Keeps the exact sequence of report calls: each refused text's message,
// and "<end>" for each end request; and each refused text whole.
class RecordingReport final : public SettingsReport {
 public:
  static constexpr const char* EndRequest = "<end>";

  void ReportRefusedText(const RefusedText& refused) override {
    Calls.push_back(RefusedTextMessage(refused));
    Refused.push_back(refused);
  }
  void RequestEnd() override { Calls.push_back(EndRequest); }

  std::vector<std::string> Calls;
  std::vector<RefusedText> Refused;
};

// A settings file held in memory; counts how often it is read.
class MemorySettingsFile final : public SettingsFile {
 public:
  MemorySettingsFile() = default;  // no file
  explicit MemorySettingsFile(std::string contents) : exists_(true), contents_(std::move(contents)) {}

  bool ReadSettingsFile(std::string& contents) override {
    ++Reads;
    if (!exists_) return false;
    contents = contents_;
    return true;
  }

  int Reads = 0;

 private:
  bool exists_ = false;
  std::string contents_;
};
