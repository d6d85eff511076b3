#include "single_instance_lock.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace {

bool Writable(const std::string&) { return true; }
bool NotThere(const std::string&) { return false; }

TEST(LockPath, RuntimeFolderThenRunUserThenTmp) {
  EXPECT_EQ(LockPathFor("/run/user/1000", 1000, NotThere), "/run/user/1000/keyforker.lock");
  EXPECT_EQ(LockPathFor(nullptr, 1000, Writable), "/run/user/1000/keyforker.lock");
  EXPECT_EQ(LockPathFor("", 1000, Writable), "/run/user/1000/keyforker.lock");
  // A relative runtime folder is no folder to trust.
  EXPECT_EQ(LockPathFor("run", 1000, NotThere), "/tmp/keyforker-1000.lock");
  EXPECT_EQ(LockPathFor(nullptr, 0, NotThere), "/tmp/keyforker-0.lock");
}

class LockFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kf-lock-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Folder = pattern;
    Path = Folder + "/keyforker.lock";
  }
  void TearDown() override {
    ::unlink(Path.c_str());
    ::unlink((Folder + "/elsewhere").c_str());
    ::rmdir(Folder.c_str());
  }

  // Runs Acquire in another process, as a second start would, and returns
  // its outcome and the holder it was told.
  std::pair<SingleInstanceLock::Outcome, pid_t> SecondStart() {
    int channel[2];
    EXPECT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      SingleInstanceLock lock;
      const auto outcome = lock.Acquire(Path);
      const std::pair<SingleInstanceLock::Outcome, pid_t> answer{outcome, lock.HolderPid()};
      _exit(::write(channel[1], &answer, sizeof answer) == sizeof answer ? 0 : 1);
    }
    ::close(channel[1]);
    std::pair<SingleInstanceLock::Outcome, pid_t> answer{SingleInstanceLock::Outcome::Failed, 0};
    EXPECT_EQ(::read(channel[0], &answer, sizeof answer), static_cast<ssize_t>(sizeof answer));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return answer;
  }

  std::string Folder, Path;
};

TEST_F(LockFolder, SecondStartLearnsTheRunningCopysProcess) {
  {
    SingleInstanceLock first;
    ASSERT_EQ(first.Acquire(Path), SingleInstanceLock::Outcome::Acquired);
    const auto second = SecondStart();
    EXPECT_EQ(second.first, SingleInstanceLock::Outcome::HeldElsewhere);
    EXPECT_EQ(second.second, ::getpid());
  }
  // The file stays behind; the lock does not.
  EXPECT_EQ(SecondStart().first, SingleInstanceLock::Outcome::Acquired);
}

TEST_F(LockFolder, LinkInPlaceOfTheFileIsRefused) {
  ASSERT_EQ(::symlink((Folder + "/elsewhere").c_str(), Path.c_str()), 0);
  SingleInstanceLock lock;
  EXPECT_EQ(lock.Acquire(Path), SingleInstanceLock::Outcome::Failed);
  EXPECT_NE(lock.Problem().find(Path), std::string::npos) << lock.Problem();
  EXPECT_NE(::access((Folder + "/elsewhere").c_str(), F_OK), 0) << "the link was followed";
}

}  // namespace
