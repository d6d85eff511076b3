/*
 * Checks which settings files are considered, in what order, and which one is chosen, with a set
 * of paths standing in for the disk. Each lookup test fills or empties that set, then passes
 * InFiles to LookUpSettings, which asks it instead of the file system. The last test alone puts
 * IsThere to real paths.
 */
#include "settings_lookup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Shared by the lookup tests and not reset between them, so each must set it before its first
// lookup.
std::set<std::string> Files;
bool InFiles(const std::string& path) { return Files.count(path) != 0; }

using Places = std::vector<std::string>;

constexpr const char* Beside = "/opt/kf/keyforker.ini";
constexpr const char* UsersOwn = "/home/ann/.config/keyforker/keyforker.ini";

TEST(SettingsLookup, PlacesInOrder) {
  const struct {
    const char* CommandLine;
    const char* XdgConfigHome;
    const char* Home;
    Places Expected;
  } cases[] = {
      {"", nullptr, "/home/ann", {Beside, UsersOwn}},
      {"", "", "/home/ann", {Beside, UsersOwn}},
      {"", "/cfg", "/home/ann", {Beside, "/cfg/keyforker/keyforker.ini"}},
      // Relative folders are no folders to trust: the next rule or none.
      {"", "cfg", "/home/ann", {Beside, UsersOwn}},
      {"", nullptr, "", {Beside}},
      {"", nullptr, nullptr, {Beside}},
      {"", nullptr, "home", {Beside}},
      // A file named on the command line is the only one asked.
      {"game.ini", "/cfg", "/home/ann", {"game.ini"}},
  };
  Files.clear();
  for (const auto& c : cases) {
    const SettingsLookup lookup = LookUpSettings(c.CommandLine, "/opt/kf/keyforker", c.XdgConfigHome, c.Home, InFiles);
    EXPECT_EQ(lookup.Places, c.Expected) << c.CommandLine << " " << (c.XdgConfigHome ? c.XdgConfigHome : "unset");
    // With no file there, Path falls back to the first place asked, so it is never empty here.
    EXPECT_EQ(lookup.Path, c.Expected.front());
  }
}

TEST(SettingsLookup, FirstFileThatIsThereIsRead) {
  const struct {
    std::set<std::string> Files;
    const char* CommandLine;
    const char* Path;
  } cases[] = {
      {{Beside, UsersOwn}, "", Beside},
      {{UsersOwn}, "", UsersOwn},
      {{}, "", Beside},
      {{Beside, UsersOwn}, "/tmp/none.ini", "/tmp/none.ini"},
  };
  for (const auto& c : cases) {
    // The case's own set replaces what the previous case left. In the last case both usual files
    // are there, yet the absent /tmp/none.ini is still chosen, because the command line rules out
    // the others.
    Files = c.Files;
    EXPECT_EQ(LookUpSettings(c.CommandLine, "/opt/kf/keyforker", nullptr, "/home/ann", InFiles).Path, c.Path);
  }
}

TEST(SettingsLookup, MissingLineNamesEveryPlaceAsked) {
  Files.clear();
  // Two places are joined by "nor"; a single one, as below, stands alone.
  EXPECT_EQ(LookUpSettings("", "/opt/kf/keyforker", nullptr, "/home/ann", InFiles).MissingProblem(),
            std::string("no settings file ") + Beside + " nor " + UsersOwn + ": no key will be sent");
  EXPECT_EQ(LookUpSettings("k.ini", "/opt/kf/keyforker", nullptr, "/home/ann", InFiles).MissingProblem(),
            "no settings file k.ini: no key will be sent");
}

TEST(SettingsLookup, FileThatCannotBeReadIsStillThere) {
  EXPECT_TRUE(IsThere("/proc/self/status"));
  // A folder counts as there too.
  EXPECT_TRUE(IsThere("/tmp"));
  EXPECT_FALSE(IsThere("/tmp/kf-no-such-file.ini"));
  // Here the parent is a regular file, so the path fails as "not a directory" rather than "no such
  // file"; both mean not there.
  EXPECT_FALSE(IsThere("/proc/self/status/below"));
}

}  // namespace
