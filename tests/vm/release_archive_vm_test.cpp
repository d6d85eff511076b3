// The Linux release archive, unpacked and started as a player would: the
// program in its folder reads the sample settings beside it.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include "keyforker_vm_fixture.h"

namespace {

// A directory that cannot be opened gives the same empty list as an empty one. Sorted, because
// readdir promises no order.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* entry = readdir(d)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size check comes first, since the subtraction would wrap for a shorter text. "my.rules"
  // has 8 characters and ".rules" 6, so the comparison starts at 2.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class ReleaseArchiveTest : public KeyforkerVmTest {
 protected:
  void SetUp() override {
    const char* archive = std::getenv("KF_RELEASE_ARCHIVE");
    ASSERT_NE(archive, nullptr) << "KF_RELEASE_ARCHIVE names the archive to unpack";
    // tar does not create the -C directory, so it must be there already.
    ProgramRun tar("/bin/tar", {"-xzf", archive, "-C", unpacked_});
    ASSERT_EQ(tar.WaitForExit(30s), std::optional<int>(0)) << ::testing::PrintToString(tar.ErrLines());
  }
  void TearDown() override {
    ProgramRun("/bin/rm", {"-rf", unpacked_}).WaitForExit(30s);
    // rm took the directory itself away too, and the next test's tar needs it again.
    mkdir(unpacked_.c_str(), 0755);
  }
  const std::string unpacked_ = "/tmp/release";
};

TEST_F(ReleaseArchiveTest, HoldsOneFolderWhoseProgramRunsWithTheSampleSettingsBesideIt) {
  const std::vector<std::string> top = Entries(unpacked_);
  // Fatal, because top[0] is read next.
  ASSERT_EQ(top.size(), 1u) << ::testing::PrintToString(top);
  const std::string folder = unpacked_ + "/" + top[0];
  const std::vector<std::string> files = Entries(folder);
  for (const char* wanted : {"keyforker", "keyforker.ini", "key-codes.md", "LICENSE"}) {
    EXPECT_NE(std::find(files.begin(), files.end(), wanted), files.end()) << wanted;
  }
  EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& f) { return EndsWith(f, ".rules"); }))
      << "no udev rule: " << ::testing::PrintToString(files);
  // rfind from position 0 can match only at the start, so this asks for a name that begins with
  // README.
  EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& f) { return f.rfind("README", 0) == 0; }))
      << "no players' text: " << ::testing::PrintToString(files);

  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2");
  // No settings path is passed: the program has to find the sample by itself.
  run_ = std::make_unique<ProgramRun>(folder + "/keyforker", std::vector<std::string>{});
  ASSERT_TRUE(run_->WaitForLine(prompt::kInit, 5s)) << ::testing::PrintToString(run_->ErrLines());
  ASSERT_TRUE(output_.Open(kOutputName, 2s, kOutputVendor, kOutputProduct));
  // The sample asks for player 2 and sends Keypad 8 for player 1's W, I for
  // player 2's.
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  ASSERT_NO_FATAL_FAILURE(Claim(one, 2));
  ASSERT_NO_FATAL_FAILURE(Claim(two, 0));
  one.Tap(KEY_W);
  // One tap is a press (1) and a release (0), so two events are due.
  EXPECT_EQ(Emitted(2), (Events{{KEY_KP8, 1}, {KEY_KP8, 0}}));
  two.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{{KEY_I, 1}, {KEY_I, 0}}));
  EXPECT_EQ(Finish(SIGINT), Events{});
}

// A player's own settings win over the sample beside the program.
TEST_F(ReleaseArchiveTest, TheUsersOwnSettingsWinOverTheSampleBesideTheProgram) {
  const std::vector<std::string> top = Entries(unpacked_);
  ASSERT_EQ(top.size(), 1u);
  const std::string config = "/tmp/own-config";
  ASSERT_EQ(ProgramRun("/bin/mkdir", {"-p", config + "/keyforker"}).WaitForExit(10s), std::optional<int>(0));
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // program starts. 0x57 stands for W and 0x42 for B, the key expected below.
  std::ofstream(config + "/keyforker/keyforker.ini") << "[player1]\n0x57=0x42\n";
  VirtualKeyboard one("Test keyboard 1");
  // Set before the start, because the child takes its copy of the environment at the fork.
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  run_ = std::make_unique<ProgramRun>(unpacked_ + "/" + top[0] + "/keyforker", std::vector<std::string>{});
  // The running child keeps its copy. Cleared before the next check that could leave the test, so
  // that later runs do not inherit it.
  unsetenv("XDG_CONFIG_HOME");
  ASSERT_TRUE(run_->WaitForLine(prompt::kInit, 5s)) << ::testing::PrintToString(run_->ErrLines());
  ASSERT_TRUE(output_.Open(kOutputName, 2s, kOutputVendor, kOutputProduct));
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  ASSERT_NO_FATAL_FAILURE(Claim(one, 0));
  // The sample would send Keypad 8.
  one.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{{KEY_B, 1}, {KEY_B, 0}}));
  EXPECT_EQ(Finish(SIGINT), Events{});
  ProgramRun("/bin/rm", {"-rf", config}).WaitForExit(10s);
}

}  // namespace
