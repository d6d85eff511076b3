// The room for threads under a limit of processes, asked in a child process
// that runs as a user of its own: the limit binds no root, and counts every
// process and thread of the user.
#include "thread_headroom.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Runs `check` under a limit of `processes` as a user with no other
// process (one of this test process's own, so that tests run side by side
// count apart), its process counting as one: its exit code, 255 when it
// could not be set up.
template <typename Check>
int UnderLimit(rlim_t processes, Check check) {
  const uid_t user = 1500000000 + static_cast<uid_t>(::getpid());
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{processes, processes};
    if (::setrlimit(RLIMIT_NPROC, &limit) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) ::_exit(255);
    ::_exit(check());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 254;
}

TEST(ThreadHeadroom, CountsThreadsStandingAtOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as a user under a limit";
  // Room for two threads beside the process itself.
  EXPECT_EQ(UnderLimit(3, [] { return ThreadHeadroom(2); }), 0);
  EXPECT_EQ(UnderLimit(3, [] { return ThreadHeadroom(3); }), EAGAIN);
  EXPECT_EQ(UnderLimit(1, [] { return ThreadHeadroom(1); }), EAGAIN);
}

}  // namespace
