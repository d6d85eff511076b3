#pragma once

#include <string>
#include <vector>

#include "ini_file.h"
#include "pad_entries.h"
#include "pad_maps.h"
#include "player.h"
#include "players_setting.h"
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
  PlayersSetting Players;
  bool AskPlayer2 = false;  // as written; "players" overrides it
  bool Grab = false;        // only the Linux program reads it
  // Every entry of each player's tables in slot order, for all eight
  // players whether they play or not; entries past the 32nd come last and
  // never take effect. Only the Linux program reads the pad tables.
  std::vector<SettingsEntry> KeyTableEntries[MaxPlayers];
  std::vector<PadEntry> PadTableEntries[MaxPlayers];
  // What the router takes: how many play, whether they are asked, and the
  // key tables of those who play; a refused text reads as 0.
  RoutingSettings Routing;
  // The pad tables of those who play; a refused entry works nothing.
  PadTables Pads;

  const std::vector<SettingsEntry>& KeyEntries(Player player) const { return KeyTableEntries[IndexOf(player)]; }
  const std::vector<PadEntry>& PadEntries(Player player) const { return PadTableEntries[IndexOf(player)]; }
};
