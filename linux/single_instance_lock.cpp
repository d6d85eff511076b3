#include "single_instance_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string LockPathFor(const char* xdgRuntimeDir, uid_t uid, bool (*isWritableFolder)(const std::string&)) {
  if (xdgRuntimeDir != nullptr && xdgRuntimeDir[0] == '/') return std::string(xdgRuntimeDir) + "/keyforker.lock";
  const std::string runUser = "/run/user/" + std::to_string(uid);
  if (isWritableFolder(runUser)) return runUser + "/keyforker.lock";
  return "/tmp/keyforker-" + std::to_string(uid) + ".lock";
}

SingleInstanceLock::Outcome SingleInstanceLock::Acquire(const std::string& path) {
  // O_NOFOLLOW: in /tmp another user could have put a link in its place.
  fd_.Reset(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd_.Valid()) {
    problem_ = "cannot open the lock file " + path + ": " + std::strerror(errno);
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
    struct flock holder {};
    holder.l_type = F_WRLCK;
    holder.l_whence = SEEK_SET;
    if (::fcntl(fd_.Get(), F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK) {
      holder_ = holder.l_pid;
      fd_.Reset();
      return Outcome::HeldElsewhere;
    }
  }
  problem_ = "cannot lock " + path + ": " + std::strerror(errno);
  fd_.Reset();
  return Outcome::Failed;
}
