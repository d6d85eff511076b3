#pragma once

#include "parsed_settings.h"
#include "settings_file.h"
#include "settings_program.h"
#include "settings_report.h"

// Reads the settings file once, into the one value that holds all of it,
// and reports each text of the tables that the program reads that it
// refuses, with its place: a "players" that is no number from 2 to 8, a key
// code text that is no number, and a pad table's value that names no
// control. The order is "players", then key before value, entries in file
// order, "player1" to the last player's table, then the pad tables alike
// for a program that reads them; the tables of players who do not play and
// entries past the 32nd are never read, so never reported. Reading goes on after every report, and each asks for the end.
// A missing file, section or key reads as empty.
// The first reads as the Windows program does, which reads no pad table.
ParsedSettings LoadSettings(SettingsFile& file, SettingsReport& report);
ParsedSettings LoadSettings(SettingsFile& file, SettingsReport& report, const SettingsProgram& program);
