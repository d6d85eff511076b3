#pragma once

#include <sys/types.h>

#include <string>

#include "unique_fd.h"

// Where the lock of one user's copy lives: the user's runtime folder when
// the session names one, else the usual one when it exists, else /tmp with
// the user id in the name.
std::string LockPathFor(const char* xdgRuntimeDir, uid_t uid, bool (*isWritableFolder)(const std::string&));

// One copy of the program per user: a write lock on a file, held until the
// process ends. The kernel drops the lock with the process however it ends,
// so a crashed copy leaves no stale lock, and it names the holder's process.
class SingleInstanceLock {
 public:
  enum class Outcome { Acquired, HeldElsewhere, Failed };

  Outcome Acquire(const std::string& path);

  pid_t HolderPid() const { return holder_; }       // for HeldElsewhere
  const std::string& Problem() const { return problem_; }  // for Failed

 private:
  UniqueFd fd_;
  pid_t holder_ = 0;
  std::string problem_;
};
