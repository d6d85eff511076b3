/*
 * Checks which settings file a start picks: the places asked, their order, the one chosen and the
 * line told when none is there. Most cases hand LookUpSettings a made-up environment and InFiles,
 * which answers from the shared set Files, so the disk plays no part. The last two tests turn to
 * the real process environment and the real file system through IsThere. Since Files outlives each
 * test, a test that looks up through InFiles sets or clears it first.
 */
#include "settings_lookup.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace {

std::set<std::string> Files;
// Paths match as exact text, so a place built with a doubled slash would count as not there.
bool InFiles(const std::string& path) { return Files.count(path) != 0; }

using Places = std::vector<std::string>;

constexpr const char* Program = "/opt/kf/keyforker";
constexpr const char* Beside = "/opt/kf/keyforker.ini";
constexpr const char* UsersOwn = "/home/ann/.config/keyforker/keyforker.ini";
constexpr const char* Computers = "/etc/xdg/keyforker/keyforker.ini";

TEST(SettingsLookup, TheUsersOwnThenBesideTheProgramThenTheComputers) {
  const struct {
    const char* Rule;
    const char* CommandLine;
    // The values stand in the order XDG_CONFIG_HOME, HOME, XDG_CONFIG_DIRS; nullptr means unset.
    SettingsEnvironment Environment;
    Places Expected;
  } cases[] = {
      {"a desktop's usual environment", "", {nullptr, "/home/ann", nullptr}, {UsersOwn, Beside, Computers}},
      {"an empty XDG_CONFIG_HOME is unset", "", {"", "/home/ann", ""}, {UsersOwn, Beside, Computers}},
      {"XDG_CONFIG_HOME in place of ~/.config", "", {"/cfg", "/home/ann", nullptr},
       {"/cfg/keyforker/keyforker.ini", Beside, Computers}},
      {"a closing slash makes no second slash", "", {"/cfg/", "/home/ann", "/etc/xdg/"},
       {"/cfg/keyforker/keyforker.ini", Beside, Computers}},
      // Relative folders are no folders to trust: the next rule or none.
      {"a relative XDG_CONFIG_HOME", "", {"cfg", "/home/ann", nullptr}, {UsersOwn, Beside, Computers}},
      {"no home", "", {nullptr, nullptr, nullptr}, {Beside, Computers}},
      {"an empty home", "", {nullptr, "", nullptr}, {Beside, Computers}},
      {"a relative home", "", {nullptr, "home", nullptr}, {Beside, Computers}},
      {"XDG_CONFIG_DIRS in its order, relative folders left out", "", {nullptr, "/home/ann", "/usr/etc:xdg::/etc/xdg"},
       {UsersOwn, Beside, "/usr/etc/keyforker/keyforker.ini", Computers}},
      {"XDG_CONFIG_DIRS that names no absolute folder", "", {nullptr, "/home/ann", "xdg:"},
       {UsersOwn, Beside, Computers}},
      {"a place named twice is asked once", "", {"/etc/xdg", "/home/ann", "/etc/xdg:/etc/xdg"}, {Computers, Beside}},
      {"a program installed in a configuration folder", "", {nullptr, "/home/ann", "/opt/kf"},
       {UsersOwn, Beside, "/opt/kf/keyforker/keyforker.ini"}},
      {"a file named on the command line is the only one asked", "game.ini", {"/cfg", "/home/ann", "/etc/xdg"},
       {"game.ini"}},
  };
  // With no file there, the search cannot end early on a hit, and Path must fall back to the first
  // place.
  Files.clear();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rule);
    const SettingsLookup lookup = LookUpSettings(c.CommandLine, Program, c.Environment, InFiles);
    // The whole list is compared, so order and repeats count: /etc/xdg as both user folder and
    // twice in the computer's list gives Computers once, in its earliest position, then Beside.
    EXPECT_EQ(lookup.Places, c.Expected);
    EXPECT_EQ(lookup.Path, c.Expected.front());
  }
}

TEST(SettingsLookup, FirstFileThatIsThereIsRead) {
  const struct {
    // Within the struct this name hides the global set; the loop copies it there before each
    // lookup.
    std::set<std::string> Files;
    const char* CommandLine;
    const char* Path;
  } cases[] = {
      {{Beside, UsersOwn, Computers}, "", UsersOwn},
      {{Beside, Computers}, "", Beside},
      {{Computers}, "", Computers},
      {{"/usr/etc/keyforker/keyforker.ini", Computers}, "", "/usr/etc/keyforker/keyforker.ini"},
      {{}, "", UsersOwn},
      {{Beside, UsersOwn}, "/tmp/none.ini", "/tmp/none.ini"},
  };
  for (const auto& c : cases) {
    Files = c.Files;
    // The places asked are UsersOwn, Beside, the one under /usr/etc, then Computers. With only the
    // last two there, /usr/etc wins because it is named first.
    EXPECT_EQ(LookUpSettings(c.CommandLine, Program, {nullptr, "/home/ann", "/usr/etc:/etc/xdg"}, InFiles).Path,
              c.Path);
  }
}

TEST(SettingsLookup, MissingLineNamesEveryPlaceAsked) {
  Files.clear();
  EXPECT_EQ(LookUpSettings("", Program, {nullptr, "/home/ann", nullptr}, InFiles).MissingProblem(),
            std::string("no settings file ") + UsersOwn + " nor " + Beside + " nor " + Computers +
                ": no key will be sent");
  // A file named on the command line leaves a single place, so the line has no "nor".
  EXPECT_EQ(LookUpSettings("k.ini", Program, {nullptr, "/home/ann", nullptr}, InFiles).MissingProblem(),
            "no settings file k.ini: no key will be sent");
}

// Sets a variable of the process's environment, or unsets it, for the
// life of the object.
class ScopedVariable {
 public:
  // The old value is copied before setenv or unsetenv runs, as either may invalidate the pointer
  // from getenv.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A copy would put the old value back a second time, perhaps over a newer one.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
  // Empty optional means the variable was unset, which differs from set to an empty text; the
  // destructor restores each as it was.
  std::optional<std::string> old_;
};

// The computer's folders are those of the process's XDG_CONFIG_DIRS, and of
// no other variable: a folder that it alone names holds the settings read.
TEST(SettingsLookup, TheComputersFoldersAreThoseOfXdgConfigDirs) {
  // Declared before the variables, the folders are destroyed after them, so the environment is
  // restored while both objects still live.
  const ScratchFolder config("config-dirs"), data("data-dirs");
  config.Add("keyforker/keyforker.ini", "[player1]\n65=66\n");
  ScopedVariable configDirs("XDG_CONFIG_DIRS", config.Path().c_str());
  ScopedVariable dataDirs("XDG_DATA_DIRS", data.Path().c_str());
  // Unset, so that a value from the tester's own session cannot put another place first. HOME and
  // the program's path then both lead into the data folder, where the test puts no settings file,
  // and the search goes on to XDG_CONFIG_DIRS.
  ScopedVariable configHome("XDG_CONFIG_HOME", nullptr);
  ScopedVariable home("HOME", data.Path().c_str());
  EXPECT_EQ(LookUpSettings("", data.Path() + "/keyforker", ProcessSettingsEnvironment(), IsThere).Path,
            config.Path() + "/keyforker/keyforker.ini");
}

// A folder counts as there too, while a path that goes on below a plain file does not.
TEST(SettingsLookup, FileThatCannotBeReadIsStillThere) {
  EXPECT_TRUE(IsThere("/proc/self/status"));
  EXPECT_TRUE(IsThere("/tmp"));
  EXPECT_FALSE(IsThere("/tmp/kf-no-such-file.ini"));
  EXPECT_FALSE(IsThere("/proc/self/status/below"));
}

}  // namespace
