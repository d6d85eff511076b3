#pragma once

#include <sys/types.h>

#include <string>

#include "unique_fd.h"

// One copy runs per computer, whoever starts it. The lock is a write lock
// on /dev/uinput itself: only who may make the program's keyboard there may
// hold it, which is who may run the program (a member of the group the
// device is given to, the user a desktop grants it to, root); any other
// user can open no file that would keep everyone else from starting. The
// kernel drops the lock with the process however it ends, and names the
// holder's process.
//
// The lock is the process's, on the device's node: it ends when the
// process closes any descriptor of that node, so the program's own keyboard
// and pads keep theirs open to the end.
class UinputLock {
 public:
  enum class Outcome { Acquired, HeldElsewhere, Failed };

  Outcome Acquire(const std::string& path);

  // For HeldElsewhere, as F_GETLK names the holder: 0 for a process out of
  // sight, -1 for a lock that an open file description holds.
  pid_t HolderPid() const { return holder_; }
  // For Failed: the error of the open (0 when the open succeeded), and the
  // line for a failed lock.
  int OpenError() const { return openError_; }
  const std::string& Problem() const { return problem_; }

 private:
  Outcome AskHolder();

  UniqueFd fd_;
  pid_t holder_ = 0;
  int openError_ = 0;
  std::string problem_;
};
