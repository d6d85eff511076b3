#pragma once

#include <optional>
#include <string>
#include <vector>

#include "line_sink.h"

// Says, once per device, that an event device cannot be read, so that a
// player whose keyboard is one of them learns why its keys count for
// nobody while the program serves the others. Until the start reads a
// keyboard the lines are kept back: when none can be read the program ends
// with the one line that says what to do, not with a line per device.
class UnreadableDeviceNotices {
 public:
  // `problemOf` says why a device that failed to open cannot be read, in
  // the system's words ("Permission denied"); nothing when that is no news.
  using ProblemOf = std::optional<std::string> (*)(const std::string& path);
  UnreadableDeviceNotices(LineSink& errors, ProblemOf problemOf) : errors_(errors), problemOf_(problemOf) {}

  void FailedToOpen(const std::string& path);
  // A device read at last (udev granted it) is said again should it fail
  // once more after being plugged anew. Only the running loop learns this,
  // after the start.
  void Readable(const std::string& path);
  // The start reads a keyboard: the lines kept back are said now.
  void StartSaying();

 private:
  bool Told(const std::string& path) const;

  LineSink& errors_;
  ProblemOf problemOf_;
  bool saying_ = false;
  std::vector<std::string> told_;
  std::vector<std::string> kept_;
};
