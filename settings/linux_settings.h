#pragma once

#include "ini_file.h"
#include "pad_maps.h"
#include "settings_file.h"
#include "settings_report.h"

// What only the Linux program reads of the settings file; the Windows
// program and the editor leave these sections and keys alone.
struct LinuxSettings {
  PadTables Pads;
  bool Grab = false;  // a claimed keyboard is taken for the program alone
};

// "grab" of section "settings": true exactly when it reads as 1, by the
// rule of "askplayer2".
bool ReadGrab(const IniFile& ini);

// Reads "grab" and the pad tables of sections "pad1" and "pad2", entry i of
// a section into slot i. A key code text that is no number and a value that
// names no control are reported with their place, key before value, entries
// in file order, "pad1" before "pad2"; such a slot stays empty. Reading goes
// on after every report, and each asks for the end. A missing file, section
// or key reads as empty.
LinuxSettings LoadLinuxSettings(SettingsFile& file, SettingsReport& report);
