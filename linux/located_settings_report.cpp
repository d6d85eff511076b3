#include "located_settings_report.h"

namespace {

// A settings file may hold any byte; control characters written to a
// terminal as they are could move the cursor or change its state.
std::string Printable(const std::string& text) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      out += Hex[byte >> 4];
      out += Hex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void LocatedSettingsReport::ReportRefusedText(const RefusedText& refused) {
  write_(Printable("keyforker: " + path_ + ": [" + refused.Section + "] " + refused.Key + "=" + refused.Value + ": " +
                   RefusedTextMessage(refused)));
}
