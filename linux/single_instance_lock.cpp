#include "single_instance_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* LockName = "/keyforker.lock";

bool IsStickyFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0;
}

// Who may open the lock file for writing may take the lock: every user.
// What they could write into it is never read.
constexpr mode_t LockFileMode = 0666;

// O_NOFOLLOW: another user may have put a link in the file's place.
// O_NONBLOCK: or a pipe, which would hold the start; it is refused below.
constexpr int OpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

}  // namespace

std::string LockPathFor(const char* lockFolder, bool (*isStickyFolder)(const std::string&)) {
  if (lockFolder != nullptr && lockFolder[0] == '/') return lockFolder + std::string(LockName);
  if (isStickyFolder("/run/lock")) return std::string("/run/lock") + LockName;
  return std::string("/tmp") + LockName;
}

std::string ComputerLockPath() { return LockPathFor(std::getenv("KEYFORKER_LOCK_DIR"), IsStickyFolder); }

SingleInstanceLock::Outcome SingleInstanceLock::Fail(const std::string& problem) {
  problem_ = problem;
  fd_.Reset();
  return Outcome::Failed;
}

SingleInstanceLock::Outcome SingleInstanceLock::Acquire(const std::string& path) {
  // An existing file is opened without O_CREAT: in a sticky folder the
  // kernel may refuse O_CREAT on another user's file (fs.protected_regular)
  // even when it may be opened. A new one is made with O_EXCL, and made
  // writable for all whatever the umask says; when another start makes it
  // meanwhile, that one is opened.
  for (int attempt = 0; attempt < 3 && !fd_.Valid(); ++attempt) {
    fd_.Reset(::open(path.c_str(), O_RDWR | OpenFlags));
    if (fd_.Valid() || errno != ENOENT) break;
    fd_.Reset(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | OpenFlags, LockFileMode));
    if (fd_.Valid()) {
      ::fchmod(fd_.Get(), LockFileMode);
      break;
    }
    if (errno != EEXIST) break;
  }
  if (!fd_.Valid()) {
    const int openError = errno;
    // A file this user may not write (left by another user with a mode of
    // their own) still tells who holds it.
    if (openError == EACCES) {
      UniqueFd readOnly(::open(path.c_str(), O_RDONLY | OpenFlags));
      if (readOnly.Valid() && AskHolder(readOnly.Get()) == Outcome::HeldElsewhere) return Outcome::HeldElsewhere;
    }
    return Fail("cannot open the lock file " + path + ": " + std::strerror(openError) +
                (openError == EACCES ? " (no copy runs: the file's owner or root may remove it)" : ""));
  }
  struct stat info {};
  if (::fstat(fd_.Get(), &info) != 0 || !S_ISREG(info.st_mode))
    return Fail("cannot use the lock file " + path + ": it is no regular file (remove it)");
  // The holder may end between the failed lock and the question who holds
  // it; then the lock is free and is tried again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd_.Get(), F_SETLK, &lock) == 0) return Outcome::Acquired;
    if (errno != EACCES && errno != EAGAIN) break;
    if (AskHolder(fd_.Get()) == Outcome::HeldElsewhere) {
      fd_.Reset();
      return Outcome::HeldElsewhere;
    }
  }
  return Fail("cannot lock " + path + ": " + std::strerror(errno));
}

SingleInstanceLock::Outcome SingleInstanceLock::AskHolder(int fd) {
  struct flock holder {};
  holder.l_type = F_WRLCK;
  holder.l_whence = SEEK_SET;
  if (::fcntl(fd, F_GETLK, &holder) != 0 || holder.l_type == F_UNLCK) return Outcome::Failed;
  // A holder in another pid namespace shows as 0.
  holder_ = holder.l_pid;
  return Outcome::HeldElsewhere;
}
