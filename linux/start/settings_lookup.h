#pragma once

#include <string>
#include <vector>

// The environment that says where a user's and the computer's settings
// live, as the XDG base directory rules name them; nullptr for a variable
// that is unset.
struct SettingsEnvironment {
  const char* XdgConfigHome = nullptr;
  const char* Home = nullptr;
  const char* XdgConfigDirs = nullptr;
};

// The variables of this process's environment, as they stand.
SettingsEnvironment ProcessSettingsEnvironment();

// Where the settings are looked for: the file named on the command line
// alone when one is; else the user's own file,
// $XDG_CONFIG_HOME/keyforker/keyforker.ini (~/.config when unset, empty or
// relative), so that a player's settings win over any other; then the file
// beside the program (a folder unpacked from the archive keeps its settings
// with it); then the computer's, keyforker/keyforker.ini in each folder of
// $XDG_CONFIG_DIRS in its order (/etc/xdg when it names none), where an
// administrator puts settings for every user of an installed program.
struct SettingsLookup {
  std::vector<std::string> Places;  // in the order they are asked, each once
  std::string Path;                 // the first that is there, else the first asked

  // The problem when none is there, for "keyforker: " and a line of its own.
  std::string MissingProblem() const;
};

SettingsLookup LookUpSettings(const std::string& commandLinePath, const std::string& programPath,
                              const SettingsEnvironment& environment, bool (*isThere)(const std::string& path));

// Whether a file by that name is there in any form: one that cannot be read
// or is a folder is still chosen, so that the player hears what is wrong
// with it instead of the next place being read silently.
bool IsThere(const std::string& path);
