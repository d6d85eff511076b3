#include "uinput_lock.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "lock_holder.h"
#include "process_owner.h"
#include "scratch_folder.h"

namespace {

constexpr uid_t Nobody = 65534;

class LockFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::chmod(Folder.c_str(), 0755), 0);
    // As /dev/uinput is where the rule gives it to a group: whoever may
    // run the program may open it.
    Path = Folder + "/uinput";
    const int fd = ::open(Path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_EQ(::chmod(Path.c_str(), 0666), 0);
  }
  struct Answer {
    UinputLock::Outcome Outcome = UinputLock::Outcome::Failed;
    pid_t Holder = 0;
  };

  // Runs Acquire in another process, as a second start would, for `user`
  // when one is given; with `hold` that process keeps what it got until the
  // returned pipe is closed.
  Answer SecondStart(std::optional<uid_t> user = std::nullopt, int* release = nullptr) {
    int channel[2], holdOpen[2];
    EXPECT_EQ(::pipe(channel), 0);
    EXPECT_EQ(::pipe(holdOpen), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(holdOpen[1]);
      if (user && (::setgid(*user) != 0 || ::setuid(*user) != 0)) _exit(125);
      UinputLock lock;
      Answer answer;
      answer.Outcome = lock.Acquire(Path);
      answer.Holder = lock.HolderPid();
      if (::write(channel[1], &answer, sizeof answer) != sizeof answer) _exit(1);
      char end;
      if (release != nullptr) (void)::read(holdOpen[0], &end, 1);
      _exit(0);
    }
    ::close(channel[1]);
    ::close(holdOpen[0]);
    Answer answer;
    EXPECT_EQ(::read(channel[0], &answer, sizeof answer), static_cast<ssize_t>(sizeof answer));
    ::close(channel[0]);
    if (release != nullptr) {
      *release = holdOpen[1];
      child_ = child;
    } else {
      ::close(holdOpen[1]);
      ::waitpid(child, nullptr, 0);
    }
    return answer;
  }
  void EndHolder(int release) {
    ::close(release);
    ::waitpid(child_, nullptr, 0);
  }

  const ScratchFolder Scratch{"lock"};
  const std::string Folder = Scratch.Path();
  std::string Path;
  pid_t child_ = 0;
};

TEST_F(LockFolder, SecondStartLearnsTheRunningCopysProcess) {
  {
    UinputLock first;
    ASSERT_EQ(first.Acquire(Path), UinputLock::Outcome::Acquired);
    const Answer second = SecondStart();
    EXPECT_EQ(second.Outcome, UinputLock::Outcome::HeldElsewhere);
    EXPECT_EQ(second.Holder, ::getpid());
  }
  // The file stays behind; the lock does not.
  EXPECT_EQ(SecondStart().Outcome, UinputLock::Outcome::Acquired);
}

// A lock of an open file description belongs to no process: F_GETLK names
// none, which is no process number either.
TEST_F(LockFolder, ALockOfAnOpenFileDescriptionNamesNoProcess) {
  const int fd = ::open(Path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
  const Answer second = SecondStart();
  EXPECT_EQ(second.Outcome, UinputLock::Outcome::HeldElsewhere);
  EXPECT_EQ(second.Holder, -1);
  ::close(fd);
  EXPECT_EQ(SecondStart().Outcome, UinputLock::Outcome::Acquired);
}

// Who may not open the node may hold no lock on it, and learns only that
// it cannot be opened.
TEST_F(LockFolder, ANodeThatCannotBeOpenedIsAFailedStartWithItsError) {
  UinputLock lock;
  EXPECT_EQ(lock.Acquire(Folder + "/missing"), UinputLock::Outcome::Failed);
  EXPECT_EQ(lock.OpenError(), ENOENT);
}

class LockAcrossUsers : public LockFolder {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to start as another user";
    LockFolder::SetUp();
  }
};

TEST_F(LockAcrossUsers, AnotherUsersStartSeesRootsCopy) {
  UinputLock root;
  ASSERT_EQ(root.Acquire(Path), UinputLock::Outcome::Acquired);
  const Answer second = SecondStart(Nobody);
  EXPECT_EQ(second.Outcome, UinputLock::Outcome::HeldElsewhere);
  EXPECT_EQ(second.Holder, ::getpid());
}

TEST_F(LockAcrossUsers, RootsStartSeesAnotherUsersCopyAndTakesTheLockAfterIt) {
  int release = -1;
  const Answer players = SecondStart(Nobody, &release);
  ASSERT_EQ(players.Outcome, UinputLock::Outcome::Acquired);
  {
    UinputLock root;
    EXPECT_EQ(root.Acquire(Path), UinputLock::Outcome::HeldElsewhere);
    EXPECT_EQ(root.HolderPid(), child_);
    // Root sees that the holder runs this program's own file.
    const LockHolderFacts holder = ReadLockHolder(root.HolderPid());
    ASSERT_TRUE(holder.User.has_value());
    EXPECT_EQ(holder.User->RealUid, Nobody);
    EXPECT_EQ(JudgeLockHolder(holder).Line, "Keyforker already runs as process " + std::to_string(child_) +
                                                " of user " + holder.User->Name + ".");
  }
  EndHolder(release);
  UinputLock root;
  EXPECT_EQ(root.Acquire(Path), UinputLock::Outcome::Acquired);
}

// A user the node is not given to can hold no lock that keeps the others
// from starting.
TEST_F(LockAcrossUsers, AUserWhoMayNotOpenTheNodeHoldsNothing) {
  ASSERT_EQ(::chmod(Path.c_str(), 0600), 0);
  const Answer players = SecondStart(Nobody);
  EXPECT_EQ(players.Outcome, UinputLock::Outcome::Failed);
  UinputLock root;
  EXPECT_EQ(root.Acquire(Path), UinputLock::Outcome::Acquired);
}

}  // namespace
