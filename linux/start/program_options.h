#pragma once

#include <string>

// What the command line asks for.
struct ProgramOptions {
  enum class Action { Run, Check, ShowHelp, ShowVersion, Refuse } What = Action::Run;
  std::string SettingsPath;  // empty: look it up (settings_lookup.h); for Check: the file to check
  std::string Problem;       // for Refuse: what is wrong, one line
  bool Grab = false;         // --grab: claimed keyboards are grabbed for the program alone
  bool NoWindow = false;     // --no-window: the terminal alone, even where a display is
};

// Reads `keyforker [--help] [--version] [--check FILE] [--grab] [--no-window] [--] [SETTINGS-FILE]`
// the GNU way:
// long options may be shortened while they stay unambiguous, "--" ends the
// options, and options and the file may come in any order.
ProgramOptions ParseProgramOptions(int argc, char* const argv[]);

// The settings file beside a program file: its name with the extension
// replaced by ".ini", in the same folder. Only the file name is looked at,
// so a dot in a folder's name is no extension.
std::string DefaultSettingsPath(const std::string& programPath);

// The text of --help, which serves as the manual.
const char* HelpText();
