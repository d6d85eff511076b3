#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ini_file.h"
#include "player.h"

// Only this much of a target text is read; the rest of the value is ignored.
constexpr std::size_t TargetTextLength = 16;

// The section of a player's table: "player1" to "player8".
const char* PlayerSectionName(Player player);

// One entry of a player's table: what the program reads for its slot.
struct SettingsEntry {
  uint16_t Source;         // key typed; 0 when its text is no number
  uint16_t Target;         // key sent; 0 when its text is no number
  std::string SourceText;  // the texts the program reads for the slot, trimmed
  std::string TargetText;
  std::string Key;    // the entry's key and whole value, as written
  std::string Value;
  bool SourceRefused;  // the text is no number
  bool TargetRefused;
  // One of the two texts is no number: the program reports it and ends
  // (entries past the 32nd are never read, and cost no report).
  bool Refused;
  // Among the first 32, a key that is typed (not 0), and the first slot of
  // that key: the program sends this entry's target for it.
  bool TakesEffect;
  int Line;  // 1-based line of the entry in the file; 0 when new
};

// "askplayer2" of section "settings" as the program reads it: true exactly
// when it reads as the number 1.
bool ReadAskPlayer2(const IniFile& ini);

// "grab" of section "settings", which only the Linux program reads, by the
// rule of "askplayer2".
bool ReadGrab(const IniFile& ini);

// Every entry of the player's section in slot order, as the program reads
// them; entries past the 32nd come last and never take effect.
std::vector<SettingsEntry> ReadSettingsEntries(const IniFile& ini, Player player);
