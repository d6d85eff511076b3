/*
 * Builds the ordered list of places where settings may be and picks the first that isThere
 * accepts. A path from the command line is the whole list; otherwise the user's folder, the
 * program's own folder and the computer's folders follow one another. The test comes in as a
 * function, so the order can be tried without real files.
 */
#include "settings_lookup.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "program_options.h"

namespace {

constexpr const char* SettingsInFolder = "/keyforker/keyforker.ini";

// Relative folders are ignored, as the XDG base directory rules ask: they
// would name another file in every working folder.
bool IsAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

// Splits at the colons and keeps the order, dropping empty and relative parts: "/a:rel::/b" gives
// /a and /b. When nothing is left, /etc/xdg stands in, so the list is never empty.
std::vector<std::string> ComputerFolders(const char* xdgConfigDirs) {
  std::vector<std::string> folders;
  std::string_view rest = xdgConfigDirs != nullptr ? xdgConfigDirs : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    if (IsAbsolute(folder)) folders.emplace_back(folder);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  if (folders.empty()) folders.emplace_back("/etc/xdg");
  return folders;
}

// The settings file in a configuration folder, written once whether the
// folder was given with a closing "/" or without.
void AddPlace(std::vector<std::string>& places, std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  std::string place = std::string(folder) + SettingsInFolder;
  // A place that comes up twice keeps its earlier, stronger position.
  if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(std::move(place));
}

}  // namespace

// The pointers lead into the process environment and are not copies, so they should be used before
// anything changes those variables.
SettingsEnvironment ProcessSettingsEnvironment() {
  return {std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), std::getenv("XDG_CONFIG_DIRS")};
}

SettingsLookup LookUpSettings(const std::string& commandLinePath, const std::string& programPath,
                              const SettingsEnvironment& environment, bool (*isThere)(const std::string& path)) {
  SettingsLookup lookup;
  if (!commandLinePath.empty()) {
    lookup.Places = {commandLinePath};
  } else {
    const char* configHome = environment.XdgConfigHome;
    const char* home = environment.Home;
    if (configHome != nullptr && IsAbsolute(configHome)) {
      AddPlace(lookup.Places, configHome);
    } else if (home != nullptr && IsAbsolute(home)) {
      AddPlace(lookup.Places, std::string(home) + "/.config");
    }
    const std::string beside = DefaultSettingsPath(programPath);
    // This is a full file path and not a folder, so it cannot go through AddPlace and needs its
    // own test for duplicates.
    if (std::find(lookup.Places.begin(), lookup.Places.end(), beside) == lookup.Places.end())
      lookup.Places.push_back(beside);
    for (const std::string& folder : ComputerFolders(environment.XdgConfigDirs)) AddPlace(lookup.Places, folder);
  }
  // Places has at least one entry on either branch. When none is there, Path stays the first
  // asked.
  lookup.Path = lookup.Places.front();
  for (const std::string& place : lookup.Places) {
    if (isThere(place)) {
      lookup.Path = place;
      break;
    }
  }
  return lookup;
}

// Needs Places filled by LookUpSettings, since front() of an empty list is undefined. Two places
// read "no settings file A nor B: no key will be sent".
std::string SettingsLookup::MissingProblem() const {
  std::string places = Places.front();
  for (std::size_t i = 1; i < Places.size(); ++i) places += " nor " + Places[i];
  return "no settings file " + places + ": no key will be sent";
}

bool IsThere(const std::string& path) {
  struct stat info {};
  // Only a missing name or a path through something that is no folder counts as absent; a refused
  // permission counts as there.
  return ::stat(path.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
}
