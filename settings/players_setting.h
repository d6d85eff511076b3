#pragma once

#include <cstdint>
#include <string>

#include "ini_file.h"

// The fewest and the most players that "players" may name.
constexpr int32_t FewestPlayers = 2;

// "players" of section "settings": how many play, each asked for a keyboard
// of their own. When its line has an "=", it decides and "askplayer2" is
// not read; a value that is no number, or names too few or too many
// players, is refused as a table's text is.
struct PlayersSetting {
  bool Stated = false;   // a line "players=..." counts
  bool Refused = false;  // stated, and no number from 2 to 8
  uint8_t Count = 2;     // how many play: the stated number, or 2
  int Line = 0;          // 1-based line of the entry; 0 when there is none
  std::string Key;       // the entry's key and value as written, for a message
  std::string Value;
};

PlayersSetting ReadPlayersSetting(const IniFile& ini);
