#pragma once

#include <vector>

#include "parsed_settings.h"
#include "settings_finding.h"
#include "settings_program.h"

// With the keyboards kept to their players (grab), a key that a player's
// table takes goes out as what the table names and as nothing else: the
// keys that the desktop and the terminal need (Control and C for Ctrl+C,
// Alt and Tab for Alt+Tab, Esc) can no longer be typed on that keyboard.
// One finding for each such key of each player whose keyboard is taken, at
// the line of the entry that takes it. Nothing unless the program reads
// "grab" and keeps keyboards (`settings.Grab`, which a check may set for
// --grab too).
std::vector<SettingsFinding> ReviewKeysGrabTakes(const ParsedSettings& settings, const SettingsProgram& program);
