#include "shown_text.h"

#include <optional>

namespace {

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// How many bytes follow a UTF-8 lead byte in its character.
std::size_t TailOf(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0xF0 && byte <= 0xF7) return 3;
  if (byte >= 0xE0) return byte <= 0xEF ? 2 : 0;
  if (byte >= 0xC0) return 1;
  return 0;
}

bool IsTailByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

struct Cut {
  std::string_view Start;  // what is shown of the text
  std::size_t Characters;  // in the whole text
};

// Nothing for a text that is shown whole. A byte that is no part of a
// UTF-8 character (a text in a Windows code page, say) is a character of
// its own.
std::optional<Cut> CutOf(std::string_view text) {
  std::size_t width = 0;
  std::size_t characters = 0;
  std::size_t shownEnd = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i + 1;
    for (std::size_t tail = TailOf(text[i]); tail > 0 && end < text.size() && IsTailByte(text[end]); --tail) ++end;
    ++characters;
    width += IsControl(text[i]) ? 4 : 1;
    if (width <= ShownTextWidth) shownEnd = end;
    i = end;
  }
  if (width <= ShownTextWidth) return std::nullopt;
  return Cut{text.substr(0, shownEnd), characters};
}

// "10,000".
std::string WithThousands(std::size_t number) {
  std::string digits = std::to_string(number);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string CutNote(const Cut& cut) { return " (" + WithThousands(cut.Characters) + " characters, cut)"; }

}  // namespace

std::string ShownText(std::string_view text) {
  const std::optional<Cut> cut = CutOf(text);
  if (!cut) return std::string(text);
  return std::string(cut->Start) + "..." + CutNote(*cut);
}

std::string QuotedShownText(std::string_view text) {
  const std::optional<Cut> cut = CutOf(text);
  if (!cut) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(cut->Start) + "...\"" + CutNote(*cut);
}
