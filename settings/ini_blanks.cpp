/*
 * Trims by a fixed set of blanks, whatever the locale.
 */
#include "ini_blanks.h"

#include <cstddef>

bool IsIniBlank(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 0x09 && u <= 0x0D) || u == 0x1A || u == 0x20;
}

std::string_view TrimIniBlanks(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsIniBlank(text[begin])) ++begin;
  while (end > begin && IsIniBlank(text[end - 1])) --end;
  // The result points into the caller's text, which must outlive it; blanks alone give an empty
  // view.
  return text.substr(begin, end - begin);
}
