#include "integer_text.h"

#include <cstddef>

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One or more digits of the given base and nothing else, at most `limit`.
// Leading zeros are free, so the running value never exceeds limit * base
// plus a digit and cannot overflow 64 bits.
bool ReadDigits(std::string_view digits, uint32_t base, uint64_t limit, uint64_t& value) {
  if (digits.empty()) return false;
  uint64_t v = 0;
  for (char c : digits) {
    const int d = HexDigitValue(c);
    if (d < 0 || static_cast<uint32_t>(d) >= base) return false;
    v = v * base + static_cast<uint32_t>(d);
    if (v > limit) return false;
  }
  value = v;
  return true;
}

}  // namespace

bool ReadIntegerText(std::string_view text, int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;

  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }

  std::size_t markerLength = 0;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    markerLength = 1;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    markerLength = 2;
  }

  uint64_t magnitude = 0;
  if (markerLength != 0) {
    if (!ReadDigits(text.substr(i + markerLength), 16, 0xFFFFFFFFu, magnitude)) return false;
  } else {
    const uint64_t limit = negative ? 2147483648u : 2147483647u;
    if (!ReadDigits(text.substr(i), 10, limit, magnitude)) return false;
  }

  // Negation modulo 2^32 covers both forms: a hexadecimal value is taken as
  // its 32 bits with no further range test, and -2147483648 wraps onto itself.
  uint32_t bits = static_cast<uint32_t>(magnitude);
  if (negative) bits = 0u - bits;
  value = static_cast<int32_t>(bits);
  return true;
}
