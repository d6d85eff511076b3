#include "single_instance_lock.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "lock_holder.h"
#include "process_owner.h"

namespace {

bool Sticky(const std::string&) { return true; }
bool NotSticky(const std::string&) { return false; }

// The same place for every user: nothing of the user in it.
TEST(LockPath, NamedFolderThenRunLockThenTmp) {
  const struct {
    const char* Folder;
    bool (*IsSticky)(const std::string&);
    const char* Path;
  } cases[] = {
      {"/tmp/kf-test", NotSticky, "/tmp/kf-test/keyforker.lock"},
      {nullptr, Sticky, "/run/lock/keyforker.lock"},
      {"", Sticky, "/run/lock/keyforker.lock"},
      {"relative", Sticky, "/run/lock/keyforker.lock"},  // a relative folder depends on where it starts
      {nullptr, NotSticky, "/tmp/keyforker.lock"},
  };
  for (const auto& c : cases) EXPECT_EQ(LockPathFor(c.Folder, c.IsSticky), c.Path) << (c.Folder ? c.Folder : "null");
}

TEST(LockHolder, RealUidComesFromTheUidLine) {
  const struct {
    std::string Status;
    std::optional<uid_t> Uid;
  } cases[] = {
      {"Name:\tkeyforker\nPid:\t12\nUid:\t1000\t0\t0\t0\nGid:\t100\t100\t100\t100\n", 1000},
      {"Uid:\t0\t1000\t1000\t1000\n", 0},
      {"Name:\tUid: 5 trick\nUid:\t42\t42\t42\t42", 42},  // a process name is no line of its own
      {"Name:\tkeyforker\nGid:\t100\n", std::nullopt},
      {"Uid:\t\n", std::nullopt},
      {"Uid:\t-1\t0\n", std::nullopt},
      {"Uid:\t12x\t0\n", std::nullopt},
      {"Uid:\t99999999999999999999\t0\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RealUidInProcStatus(c.Status), c.Uid) << c.Status;
}

TEST(LockHolder, LineNamesTheProcessAndItsUser) {
  EXPECT_EQ(AlreadyRunsLine(4711, std::string("root")), "Keyforker already runs as process 4711 of user root.");
  EXPECT_EQ(AlreadyRunsLine(12, std::string("1001")), "Keyforker already runs as process 12 of user 1001.");
  EXPECT_EQ(AlreadyRunsLine(12, std::nullopt), "Keyforker already runs as process 12 of another user.");
  EXPECT_EQ(AlreadyRunsLine(0, std::string("root")), "Keyforker already runs, in a process out of this one's sight.");
}

TEST(LockHolder, ProcessUserNamesThisProcesssUserAndNoneForAnEndedOne) {
  const std::optional<std::string> me = ProcessUser(::getpid());
  ASSERT_TRUE(me.has_value());
  if (::getuid() == 0) {
    EXPECT_EQ(*me, "root");
  }
  const pid_t child = ::fork();
  if (child == 0) _exit(0);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(ProcessUser(child), std::nullopt);
}

constexpr uid_t Nobody = 65534;

class LockFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kf-lock-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Folder = pattern;
    // As /tmp and /run/lock are: every user may make a file in it.
    ASSERT_EQ(::chmod(Folder.c_str(), 01777), 0);
    Path = Folder + "/keyforker.lock";
  }
  void TearDown() override {
    ::unlink(Path.c_str());
    ::unlink((Folder + "/elsewhere").c_str());
    ::rmdir(Folder.c_str());
  }

  struct Answer {
    SingleInstanceLock::Outcome Outcome = SingleInstanceLock::Outcome::Failed;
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
      SingleInstanceLock lock;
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

  std::string Folder, Path;
  pid_t child_ = 0;
};

TEST_F(LockFolder, SecondStartLearnsTheRunningCopysProcess) {
  {
    SingleInstanceLock first;
    ASSERT_EQ(first.Acquire(Path), SingleInstanceLock::Outcome::Acquired);
    const Answer second = SecondStart();
    EXPECT_EQ(second.Outcome, SingleInstanceLock::Outcome::HeldElsewhere);
    EXPECT_EQ(second.Holder, ::getpid());
  }
  // The file stays behind; the lock does not.
  EXPECT_EQ(SecondStart().Outcome, SingleInstanceLock::Outcome::Acquired);
}

// Made by whoever starts first, the file must serve every later user,
// whatever the umask of the first.
TEST_F(LockFolder, FileIsMadeWritableForEveryUser) {
  const mode_t umaskBefore = ::umask(077);
  SingleInstanceLock lock;
  const auto outcome = lock.Acquire(Path);
  ::umask(umaskBefore);
  ASSERT_EQ(outcome, SingleInstanceLock::Outcome::Acquired);
  struct stat info {};
  ASSERT_EQ(::lstat(Path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0666u);
}

// Things another user may have put in the file's place: none is followed,
// none holds the start, none counts as a running copy.
TEST_F(LockFolder, LinkOrPipeInPlaceOfTheFileIsRefusedAtOnce) {
  ASSERT_EQ(::symlink((Folder + "/elsewhere").c_str(), Path.c_str()), 0);
  SingleInstanceLock lock;
  EXPECT_EQ(lock.Acquire(Path), SingleInstanceLock::Outcome::Failed);
  EXPECT_NE(lock.Problem().find(Path), std::string::npos) << lock.Problem();
  EXPECT_NE(::access((Folder + "/elsewhere").c_str(), F_OK), 0) << "the link was followed";

  ASSERT_EQ(::unlink(Path.c_str()), 0);
  ASSERT_EQ(::mkfifo(Path.c_str(), 0666), 0);
  EXPECT_EQ(lock.Acquire(Path), SingleInstanceLock::Outcome::Failed);
  EXPECT_EQ(lock.Problem(), "cannot use the lock file " + Path + ": it is no regular file (remove it)");
}

class LockAcrossUsers : public LockFolder {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to start as another user";
    LockFolder::SetUp();
  }
};

TEST_F(LockAcrossUsers, AnotherUsersStartSeesRootsCopy) {
  SingleInstanceLock root;
  ASSERT_EQ(root.Acquire(Path), SingleInstanceLock::Outcome::Acquired);
  const Answer second = SecondStart(Nobody);
  EXPECT_EQ(second.Outcome, SingleInstanceLock::Outcome::HeldElsewhere);
  EXPECT_EQ(second.Holder, ::getpid());
}

TEST_F(LockAcrossUsers, RootsStartSeesAnotherUsersCopyAndTakesTheFileAfterIt) {
  int release = -1;
  const Answer players = SecondStart(Nobody, &release);
  ASSERT_EQ(players.Outcome, SingleInstanceLock::Outcome::Acquired);
  {
    SingleInstanceLock root;
    EXPECT_EQ(root.Acquire(Path), SingleInstanceLock::Outcome::HeldElsewhere);
    EXPECT_EQ(root.HolderPid(), child_);
    EXPECT_EQ(AlreadyRunsLine(root.HolderPid(), ProcessUser(root.HolderPid())),
              "Keyforker already runs as process " + std::to_string(child_) + " of user " +
                  ProcessUser(child_).value_or("?") + ".");
    EXPECT_NE(ProcessUser(child_), std::optional<std::string>("root"));
  }
  EndHolder(release);
  struct stat info {};
  ASSERT_EQ(::lstat(Path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, Nobody);
  SingleInstanceLock root;
  EXPECT_EQ(root.Acquire(Path), SingleInstanceLock::Outcome::Acquired);
}

// A file left by a user with a mode that keeps others from writing it: a
// copy that holds it is still found; without one the line says who may
// remove it.
TEST_F(LockAcrossUsers, FileOthersMayNotWriteStillTellsTheHolder) {
  {
    SingleInstanceLock root;
    ASSERT_EQ(root.Acquire(Path), SingleInstanceLock::Outcome::Acquired);
    ASSERT_EQ(::chmod(Path.c_str(), 0644), 0);
    const Answer second = SecondStart(Nobody);
    EXPECT_EQ(second.Outcome, SingleInstanceLock::Outcome::HeldElsewhere);
    EXPECT_EQ(second.Holder, ::getpid());
  }
  EXPECT_EQ(SecondStart(Nobody).Outcome, SingleInstanceLock::Outcome::Failed);
}

}  // namespace
