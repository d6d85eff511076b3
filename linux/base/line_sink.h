#pragma once

#include <string_view>

// Where the prompt's lines go: the terminal in the program, a list in tests.
class LineSink {
 public:
  virtual void WriteLine(std::string_view line) = 0;

 protected:
  ~LineSink() = default;
};
