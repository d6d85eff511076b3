#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "unique_fd.h"

// The keyboards are the computer's, so one copy runs per computer, whoever
// starts it: the lock lives in a folder every user may write to, the first
// of /run/lock and /tmp that is a folder with the sticky bit (where nobody
// may remove or replace another user's file). A folder named in
// KEYFORKER_LOCK_DIR comes first, so that tests can run side by side with
// a copy in use.
std::string LockPathFor(const char* lockFolder, bool (*isStickyFolder)(const std::string&));

// The same, for this process's environment and file system.
std::string ComputerLockPath();

// A write lock on the lock file, held until the process ends. The kernel
// drops the lock with the process however it ends, so a crashed copy leaves
// no stale lock, and it names the holder's process. Nothing is written into
// the file: its text would be another user's to change, so only what the
// kernel says of the lock is believed.
class SingleInstanceLock {
 public:
  enum class Outcome { Acquired, HeldElsewhere, Failed };

  Outcome Acquire(const std::string& path);

  pid_t HolderPid() const { return holder_; }              // for HeldElsewhere; 0 when out of sight
  const std::string& Problem() const { return problem_; }  // for Failed

 private:
  Outcome Fail(const std::string& problem);
  Outcome AskHolder(int fd);

  UniqueFd fd_;
  pid_t holder_ = 0;
  std::string problem_;
};
