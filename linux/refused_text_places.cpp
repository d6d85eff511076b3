#include "refused_text_places.h"

#include <cstddef>
#include <string_view>

#include "ini_file.h"
#include "key_code.h"
#include "key_maps.h"

namespace {

// The settings reader reads this much of a value; the rest is ignored.
constexpr std::size_t TargetTextLength = 16;

class MessageCatcher final : public SettingsReport {
 public:
  void ReportRefusedText(const std::string& message) override { Message = message; }
  void RequestEnd() override {}
  std::string Message;
};

void FindIn(const IniFile& ini, const char* section, std::vector<RefusedTextPlace>& places) {
  for (const IniEntry& entry : ini.SectionValues(section, KeyMapSlots)) {
    for (std::string_view text : {entry.Key, entry.Value.substr(0, TargetTextLength)}) {
      MessageCatcher catcher;
      ParseKeyCode(text, catcher);
      if (catcher.Message.empty()) continue;
      places.push_back({section, std::string(entry.Key), std::string(entry.Value), catcher.Message});
    }
  }
}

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

std::vector<RefusedTextPlace> FindRefusedTexts(const std::string& contents) {
  const IniFile ini(contents);
  std::vector<RefusedTextPlace> places;
  FindIn(ini, "player1", places);
  FindIn(ini, "player2", places);
  return places;
}

void LocatedSettingsReport::ReportRefusedText(const std::string& message) {
  std::string line = "keyforker: " + path_ + ": ";
  // The places are found by reading the file the way the settings reader
  // does; a report that does not match its place goes out without one
  // rather than with a wrong one.
  if (reported_ < places_.size() && places_[reported_].Message == message) {
    const RefusedTextPlace& place = places_[reported_];
    line += "[" + place.Section + "] " + place.Key + "=" + place.Value + ": ";
  }
  ++reported_;
  write_(Printable(line + message));
}
