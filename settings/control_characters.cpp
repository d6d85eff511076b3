/*
 * Copies text byte by byte, spelling out control bytes in hex.
 */
#include "control_characters.h"

std::string EscapeControlCharacters(std::string_view text) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n') || byte == 0x7F) {
      out += "\\x";
      // High half first: ESC, 0x1B, gives the digits 1 and B.
      out += Hex[byte >> 4];
      out += Hex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}
