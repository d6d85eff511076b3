/*
 * Builds the ordered list of places for the settings file and chooses the first that isThere
 * accepts. The environment values and the existence test come in as parameters, so the caller
 * decides what they are.
 */
#include "settings_lookup.h"

#include <sys/stat.h>

#include <cerrno>

#include "program_options.h"

namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

SettingsLookup LookUpSettings(const std::string& commandLinePath, const std::string& programPath,
                              const char* xdgConfigHome, const char* home,
                              bool (*isThere)(const std::string& path)) {
  SettingsLookup lookup;
  if (!commandLinePath.empty()) {
    lookup.Places = {commandLinePath};
  } else {
    lookup.Places = {DefaultSettingsPath(programPath)};
    // Relative values are ignored, as the XDG base directory rules ask.
    if (IsAbsolute(xdgConfigHome)) {
      lookup.Places.push_back(std::string(xdgConfigHome) + "/keyforker/keyforker.ini");
    } else if (IsAbsolute(home)) {
      lookup.Places.push_back(std::string(home) + "/.config/keyforker/keyforker.ini");
    }
  }
  // Both branches above leave at least one place, which front() relies on here and in
  // MissingProblem.
  lookup.Path = lookup.Places.front();
  for (const std::string& place : lookup.Places) {
    if (isThere(place)) {
      lookup.Path = place;
      break;
    }
  }
  return lookup;
}

// Places a and b give "no settings file a nor b: no key will be sent".
std::string SettingsLookup::MissingProblem() const {
  std::string places = Places.front();
  for (std::size_t i = 1; i < Places.size(); ++i) places += " nor " + Places[i];
  return "no settings file " + places + ": no key will be sent";
}

bool IsThere(const std::string& path) {
  struct stat info {};
  // A stat that fails with EACCES still counts as there, which ends the search at that place.
  return ::stat(path.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
}
