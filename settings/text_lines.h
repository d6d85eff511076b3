#pragma once

#include <cstddef>

// Splits a text of `count` units (bytes, or UTF-16 code units), where
// `isCr(i)` and `isLf(i)` tell whether unit i is a carriage return or a line
// feed, into lines. A line ends at CR LF, at a CR alone or at an LF alone, so
// line numbers agree with those of the editors people open the file in.
// Calls `visit(number, begin, end)` for every line, numbered from 1, with the
// units [begin, end) of its text; a text that ends with a line end has no
// further, empty line. Stops early when `visit` returns false.
template <typename IsCr, typename IsLf, typename Visit>
void ForEachTextLine(std::size_t count, IsCr isCr, IsLf isLf, Visit visit) {
  std::size_t begin = 0;
  int number = 1;
  while (begin < count) {
    std::size_t end = begin;
    while (end < count && !isCr(end) && !isLf(end)) ++end;
    if (!visit(number, begin, end)) return;
    ++number;
    if (end < count && isCr(end) && end + 1 < count && isLf(end + 1)) ++end;
    begin = end + 1;
  }
}
