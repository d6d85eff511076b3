#include "uinput_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

UinputLock::Outcome UinputLock::Acquire(const std::string& path) {
  fd_.Reset(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
  if (!fd_.Valid()) {
    openError_ = errno;
    problem_ = "cannot open " + path + ": " + std::strerror(openError_);
    return Outcome::Failed;
  }
  // The holder may end between the failed lock and the question who holds
  // it; then the lock is free and is tried again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd_.Get(), F_SETLK, &lock) == 0) return Outcome::Acquired;
    if (errno != EACCES && errno != EAGAIN) break;
    if (AskHolder() == Outcome::HeldElsewhere) {
      fd_.Reset();
      return Outcome::HeldElsewhere;
    }
  }
  problem_ = "cannot lock " + path + ": " + std::strerror(errno);
  fd_.Reset();
  return Outcome::Failed;
}

UinputLock::Outcome UinputLock::AskHolder() {
  struct flock holder {};
  holder.l_type = F_WRLCK;
  holder.l_whence = SEEK_SET;
  if (::fcntl(fd_.Get(), F_GETLK, &holder) != 0 || holder.l_type == F_UNLCK) return Outcome::Failed;
  holder_ = holder.l_pid;
  return Outcome::HeldElsewhere;
}
