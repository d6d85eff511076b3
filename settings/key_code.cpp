#include "key_code.h"

#include <cstddef>
#include <string>

#include "integer_text.h"

namespace {

// At most this many characters after a "0x" prefix are read; the rest of the
// text is ignored, not refused.
constexpr std::size_t PrefixedHexDigits = 16;

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string_view TrimKeyCodeText(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsTrimmed(text[begin])) ++begin;
  while (end > begin && IsTrimmed(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

namespace {

bool HasHexPrefix(std::string_view trimmed) {
  return trimmed.size() >= 2 && trimmed[0] == '0' && (trimmed[1] == 'x' || trimmed[1] == 'X');
}

}  // namespace

std::string_view UnreadKeyCodeText(std::string_view text) {
  const std::string_view trimmed = TrimKeyCodeText(text);
  if (!HasHexPrefix(trimmed) || trimmed.size() <= 2 + PrefixedHexDigits) return {};
  return TrimKeyCodeText(trimmed.substr(2 + PrefixedHexDigits));
}

std::optional<uint16_t> ParseKeyCode(std::string_view text) {
  const std::string_view trimmed = TrimKeyCodeText(text);

  int32_t value = 0;
  bool accepted;
  if (HasHexPrefix(trimmed)) {
    // The prefixed form is read as "$" and the digits, so that a sign or a
    // blank after the prefix is refused like after any other marker.
    std::string dollarForm = "$";
    dollarForm.append(trimmed.substr(2, PrefixedHexDigits));
    accepted = ReadIntegerText(dollarForm, value);
  } else {
    accepted = ReadIntegerText(trimmed, value);
  }

  if (!accepted) return std::nullopt;
  return static_cast<uint16_t>(static_cast<uint32_t>(value));
}
