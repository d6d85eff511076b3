// The Debian package, installed with dpkg as a player's computer installs
// it, and its program started from its installed place: /usr/bin, with the
// settings in the player's configuration folder.
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

#include "keyforker_vm_fixture.h"

namespace {

bool IsFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

class DebianPackageTest : public KeyforkerVmTest {
 protected:
  void SetUp() override {
    const char* package = std::getenv("KF_DEBIAN_PACKAGE");
    ASSERT_NE(package, nullptr) << "KF_DEBIAN_PACKAGE names the package to install";
    // An empty package database: the test machine has no packages of its
    // own, so the C library the package depends on is not listed in it.
    ASSERT_EQ(ProgramRun("/bin/mkdir", {"-p", "/var/lib/dpkg/info"}).WaitForExit(10s), std::optional<int>(0));
    std::ofstream("/var/lib/dpkg/status").close();
    ProgramRun dpkg("/bin/dpkg", {"-F", "depends", "-i", package});
    ASSERT_EQ(dpkg.WaitForExit(60s), std::optional<int>(0)) << ::testing::PrintToString(dpkg.ErrLines());
  }
};

TEST_F(DebianPackageTest, InstallsWhereAPlayerLooksAndRunsWithTheSettingsOfTheirConfigurationFolder) {
  for (const char* path : {"/usr/bin/keyforker", "/usr/share/man/man1/keyforker.1.gz",
                           "/usr/share/man/man5/keyforker.ini.5.gz", "/usr/lib/udev/rules.d/60-keyforker.rules",
                           "/usr/share/doc/keyforker/keyforker.ini", "/usr/share/doc/keyforker/key-codes.md",
                           "/usr/share/doc/keyforker/README"}) {
    EXPECT_TRUE(IsFile(path)) << path;
  }
  ProgramRun version("/usr/bin/keyforker", {"--version"});
  ASSERT_EQ(version.WaitForExit(10s), std::optional<int>(0));
  EXPECT_EQ(version.OutLines(), (std::vector<std::string>{"keyforker 1.0.0"}));

  // No settings beside /usr/bin/keyforker: the player's own file counts.
  ASSERT_EQ(ProgramRun("/bin/mkdir", {"-p", "/tmp/config/keyforker"}).WaitForExit(10s), std::optional<int>(0));
  ASSERT_EQ(ProgramRun("/bin/cp", {"/usr/share/doc/keyforker/keyforker.ini", "/tmp/config/keyforker/keyforker.ini"})
                .WaitForExit(10s),
            std::optional<int>(0));
  setenv("XDG_CONFIG_HOME", "/tmp/config", 1);
  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2");
  run_ = std::make_unique<ProgramRun>("/usr/bin/keyforker", std::vector<std::string>{});
  unsetenv("XDG_CONFIG_HOME");
  ASSERT_TRUE(run_->WaitForLine(prompt::kInit, 5s)) << ::testing::PrintToString(run_->ErrLines());
  ASSERT_TRUE(output_.Open(kOutputName, 2s, kOutputVendor, kOutputProduct));
  // The sample asks for player 2 and sends Keypad 8 for player 1's W.
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  ASSERT_NO_FATAL_FAILURE(Claim(one, 2));
  ASSERT_NO_FATAL_FAILURE(Claim(two, 0));
  one.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{{KEY_KP8, 1}, {KEY_KP8, 0}}));
  EXPECT_EQ(Finish(SIGINT), Events{});
}

// Settings for every user of the computer, in /etc/xdg: read when the user
// has none of their own.
TEST_F(DebianPackageTest, ReadsTheComputersSettingsWhenTheUserHasNone) {
  ASSERT_EQ(ProgramRun("/bin/mkdir", {"-p", "/etc/xdg/keyforker"}).WaitForExit(10s), std::optional<int>(0));
  std::ofstream("/etc/xdg/keyforker/keyforker.ini") << "[player1]\n0x57=0x42\n";
  VirtualKeyboard one("Test keyboard 1");
  setenv("XDG_CONFIG_HOME", "/tmp/no-config", 1);
  run_ = std::make_unique<ProgramRun>("/usr/bin/keyforker", std::vector<std::string>{});
  unsetenv("XDG_CONFIG_HOME");
  const bool started = run_->WaitForLine(prompt::kInit, 5s);
  // Every later start would read it.
  ProgramRun("/bin/rm", {"-rf", "/etc/xdg/keyforker"}).WaitForExit(10s);
  ASSERT_TRUE(started) << ::testing::PrintToString(run_->ErrLines());
  ASSERT_TRUE(output_.Open(kOutputName, 2s, kOutputVendor, kOutputProduct));
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  ASSERT_NO_FATAL_FAILURE(Claim(one, 0));
  one.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{{KEY_B, 1}, {KEY_B, 0}}));
  EXPECT_EQ(Finish(SIGINT), Events{});
}

}  // namespace
