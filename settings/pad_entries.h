#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ini_file.h"
#include "pad_control.h"
#include "player.h"

// The section of a player's pad table: "pad1" to "pad8".
const char* PadSectionName(Player player);

// One entry of a pad table: what the Linux program reads for its slot.
struct PadEntry {
  uint16_t Source;      // key typed; 0 when its text is no number
  PadControl Control;   // None when the value names no control
  std::string SourceText;   // the key code text, trimmed
  std::string ControlText;  // the value, trimmed
  std::string Key;  // the entry's key and whole value, as written
  std::string Value;
  bool SourceRefused;   // the key is no number
  bool ControlRefused;  // the value names no control
  // One of the two is refused: the program reports it and ends (entries
  // past the 32nd are never read, and cost no report).
  bool Refused;
  // Among the first 32, a key that is typed (not 0) and the first slot of
  // that key: the program works this entry's control for it.
  bool TakesEffect;
  int Line;  // 1-based line of the entry in the file
};

// Every entry of the pad section in slot order, by the rules of the
// players' tables: a repeated key reads the value of its first line, and
// entries past the 32nd come last and never take effect.
std::vector<PadEntry> ReadPadEntries(const IniFile& ini, Player player);
