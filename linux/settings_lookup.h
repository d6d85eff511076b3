#pragma once

#include <string>
#include <vector>

// Where the settings are looked for: the file named on the command line
// alone when one is; else the file beside the program (a folder unpacked
// from the archive keeps its settings with it), then the user's
// $XDG_CONFIG_HOME/keyforker/keyforker.ini (~/.config when unset, empty or
// relative), where an installed program's player keeps theirs.
struct SettingsLookup {
  std::vector<std::string> Places;  // in the order they are asked
  std::string Path;                 // the first that is there, else the first asked

  // The problem when none is there, for "keyforker: " and a line of its own.
  std::string MissingProblem() const;
};

SettingsLookup LookUpSettings(const std::string& commandLinePath, const std::string& programPath,
                              const char* xdgConfigHome, const char* home,
                              bool (*isThere)(const std::string& path));

// Whether a file by that name is there in any form: one that cannot be read
// or is a folder is still chosen, so that the player hears what is wrong
// with it instead of the next place being read silently.
bool IsThere(const std::string& path);
