#pragma once

#include <string_view>

#include "line_sink.h"

// Writes each line with its line end in one write, so that a line reaches a
// pipe or a terminal as soon as it is written, whole.
class FdLineSink final : public LineSink {
 public:
  explicit FdLineSink(int fd) : fd_(fd) {}
  void WriteLine(std::string_view line) override;

 private:
  int fd_;
};
