#include "lock_holder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "process_owner.h"

namespace {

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

struct HolderCase {
  const char* What;
  LockHolderFacts Holder;
  bool CopyRuns;
  std::string Line;
};

void PrintTo(const HolderCase& c, std::ostream* os) { *os << c.What; }

const HolderUser Root{0, "root"}, Player{1000, "player"}, Stranger{2000, "2000"};
using P = HolderProgram;

// Only a copy that is shown to be one ends the start with 0; every other
// holder is named for what it is known to be, and ends the start with 1.
const HolderCase HolderCases[] = {
    {"the same program file, root's", {4711, "keyforker", Root, P::Same}, true,
     "Keyforker already runs as process 4711 of user root."},
    {"the same program file under another name", {12, "kf-1.0", Player, P::Same}, true,
     "Keyforker already runs as process 12 of user player."},
    {"the same program file, of a user the database does not name", {12, "keyforker", Stranger, P::Same}, true,
     "Keyforker already runs as process 12 of user 2000."},
    {"root's, its program hidden", {243, "keyforker", Root, P::Hidden}, true,
     "Keyforker already runs as process 243 of user root."},
    {"another user's, named keyforker, its program hidden", {243, "keyforker", Stranger, P::Hidden}, false,
     "/dev/uinput is locked by process 243 (keyforker) of user 2000, which cannot be shown to be a copy of "
     "Keyforker, as its program is hidden from this user: end it (as user 2000 or root), then start again"},
    // Root is the number, not the name.
    {"a user named root who is not", {243, "keyforker", HolderUser{1000, "root"}, P::Hidden}, false,
     "/dev/uinput is locked by process 243 (keyforker) of user root, which cannot be shown to be a copy of "
     "Keyforker, as its program is hidden from this user: end it (as user root or root), then start again"},
    {"named keyforker, another program file", {243, "keyforker", Stranger, P::Other}, false,
     "/dev/uinput is locked by process 243 (keyforker) of user 2000, which runs a program file other than this "
     "one's (another version, or one installed elsewhere): end it, then start again"},
    {"root's, another program file", {9, "keyforker", Root, P::Other}, false,
     "/dev/uinput is locked by process 9 (keyforker) of user root, which runs a program file other than this "
     "one's (another version, or one installed elsewhere): end it, then start again"},
    {"another name, its program hidden, root's", {812, "flock", Root, P::Hidden}, false,
     "/dev/uinput is locked by process 812 (flock), which is no copy of Keyforker: end it, then start again"},
    {"another name, another program file", {812, "keyforker2", Player, P::Other}, false,
     "/dev/uinput is locked by process 812 (keyforker2), which is no copy of Keyforker: end it, then start again"},
    {"its name hidden", {77, std::nullopt, Root, P::Hidden}, false,
     "/dev/uinput is locked by process 77, which /proc does not show to this user: end it (as its user or root), "
     "then start again"},
    {"its user hidden", {77, "keyforker", std::nullopt, P::Same}, false,
     "/dev/uinput is locked by process 77, which /proc does not show to this user: end it (as its user or root), "
     "then start again"},
    {"in another pid namespace", {0, "keyforker", Root, P::Same}, false,
     "/dev/uinput is locked by a process out of this one's sight (in another PID namespace, such as a container's "
     "or the host's): end it there, then start again"},
    {"a lock of an open file description", {-1, std::nullopt, std::nullopt, P::Hidden}, false,
     "/dev/uinput is locked by an open file that names no process (an open file description lock): end the "
     "program that holds it, then start again"},
};

class HolderVerdictTest : public ::testing::TestWithParam<HolderCase> {};

TEST_P(HolderVerdictTest, OnlyAHolderShownToBeACopyIsCalledOne) {
  const LockHolderVerdict verdict = JudgeLockHolder(GetParam().Holder);
  EXPECT_EQ(verdict.CopyRuns, GetParam().CopyRuns);
  EXPECT_EQ(verdict.Line, GetParam().Line);
}

INSTANTIATE_TEST_SUITE_P(Holders, HolderVerdictTest, ::testing::ValuesIn(HolderCases));

// A child that runs `program` until the object goes, once it runs it.
class OtherProgram {
 public:
  explicit OtherProgram(const char* program) {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execl(program, program, "60", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~OtherProgram() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_;
};

TEST(LockHolder, ProcShowsThisProcessAndAnotherProgramAndNothingOfAnEndedOne) {
  const LockHolderFacts me = ReadLockHolder(::getpid());
  EXPECT_EQ(me.Pid, ::getpid());
  EXPECT_EQ(me.Program, HolderProgram::Same);
  // The kernel keeps 15 bytes of a program's name.
  EXPECT_EQ(me.Name, std::string("linux_start_tests").substr(0, 15));
  ASSERT_TRUE(me.User.has_value());
  EXPECT_EQ(me.User->RealUid, ::getuid());
  if (::getuid() == 0) {
    EXPECT_EQ(me.User->Name, "root");
  }

  // A forked child runs this program's file until it starts another.
  const OtherProgram sleeper("/bin/sleep");
  LockHolderFacts other = ReadLockHolder(sleeper.Pid());
  for (int wait = 0; wait < 500 && other.Name != "sleep"; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    other = ReadLockHolder(sleeper.Pid());
  }
  EXPECT_EQ(other.Name, "sleep");
  EXPECT_EQ(other.Program, HolderProgram::Other);
  ASSERT_TRUE(other.User.has_value());
  EXPECT_EQ(other.User->RealUid, ::getuid());

  const pid_t child = ::fork();
  if (child == 0) _exit(0);
  ::waitpid(child, nullptr, 0);
  const LockHolderFacts ended = ReadLockHolder(child);
  EXPECT_EQ(ended.Program, HolderProgram::Hidden);
  EXPECT_EQ(ended.Name, std::nullopt);
  EXPECT_FALSE(ended.User.has_value());
}

// Another user sees a root process's name and user, never its program.
TEST(LockHolder, AnotherUserSeesRootsProcessButNotItsProgram) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to look as another user";
  const pid_t root = ::getpid();
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    constexpr uid_t Nobody = 65534;
    if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) _exit(125);
    const LockHolderFacts facts = ReadLockHolder(root);
    const int seen[] = {static_cast<int>(facts.Program), facts.Name == std::string("linux_start_tests").substr(0, 15),
                        facts.User ? static_cast<int>(facts.User->RealUid) : -1};
    _exit(::write(channel[1], seen, sizeof seen) == sizeof seen ? 0 : 1);
  }
  ::close(channel[1]);
  int seen[3] = {};
  EXPECT_EQ(::read(channel[0], seen, sizeof seen), static_cast<ssize_t>(sizeof seen));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(seen[0], static_cast<int>(HolderProgram::Hidden));
  EXPECT_EQ(seen[1], 1);
  EXPECT_EQ(seen[2], 0);
}

}  // namespace
