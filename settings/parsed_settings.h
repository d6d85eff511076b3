#pragma once

#include <string>
#include <vector>

#include "ini_file.h"
#include "pad_entries.h"
#include "pad_maps.h"
#include "routing_settings.h"
#include "settings_entries.h"

// Everything a settings file says, from one reading of it: the switches of
// section "settings", every table's entries with their texts and lines, the
// tables as the router takes them, and the parsed file itself for the
// review's questions about lines that hold no entry. Both programs, the
// settings editor and the check read this one value, so that none of them
// can read a file differently from another; each program takes the part it
// uses and leaves the rest.
struct ParsedSettings {
  // A missing file is an empty text.
  explicit ParsedSettings(std::string fileBytes);

  IniFile Ini;
  bool AskPlayer2 = false;
  bool Grab = false;  // only the Linux program reads it
  // Every entry of each table in slot order; entries past the 32nd come
  // last and never take effect.
  std::vector<SettingsEntry> Player1Entries, Player2Entries;
  std::vector<PadEntry> Pad1Entries, Pad2Entries;  // only the Linux program reads them
  // "askplayer2" and both key tables; a refused text reads as 0.
  RoutingSettings Routing;
  // Both pad tables; a refused entry works nothing.
  PadTables Pads;

  const std::vector<SettingsEntry>& KeyEntries(bool isPlayer1) const {
    return isPlayer1 ? Player1Entries : Player2Entries;
  }
  const std::vector<PadEntry>& PadEntries(bool isPad1) const { return isPad1 ? Pad1Entries : Pad2Entries; }
};
