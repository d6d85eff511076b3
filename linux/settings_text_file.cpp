#include "settings_text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "unique_fd.h"

namespace {

// What a file that is no regular one is, in the words of the one line that
// refuses it.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "no regular file";
}

}  // namespace

SettingsTextFile::Outcome SettingsTextFile::Refuse(const std::string& problem) {
  problem_ = problem;
  text_.clear();
  return Outcome::Failed;
}

SettingsTextFile::Outcome SettingsTextFile::Load(const std::string& path) {
  exists_ = false;
  text_.clear();
  const std::string notSettings = "cannot read " + path + ": it is ";
  // Asked first so that no device is even opened (opening some has effects
  // of its own); asked again of the opened file, which is the one read.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return Outcome::Missing;
    return Refuse("cannot read " + path + ": " + std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) return Refuse(notSettings + KindOf(info.st_mode) + ", not a settings file");
  // O_NONBLOCK: a pipe put in the file's place since the question above must
  // not hold the start until someone writes to it.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.Valid()) {
    if (errno == ENOENT) return Outcome::Missing;
    return Refuse("cannot read " + path + ": " + std::strerror(errno));
  }
  if (::fstat(fd.Get(), &info) != 0) return Refuse("cannot read " + path + ": " + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return Refuse(notSettings + KindOf(info.st_mode) + ", not a settings file");
  const std::string tooLarge = "cannot read " + path + ": it is larger than " +
                               std::to_string(SettingsFileByteLimit / (1024 * 1024)) + " MiB, far more than a settings file";
  if (static_cast<unsigned long long>(info.st_size) > SettingsFileByteLimit) return Refuse(tooLarge);
  // The size was only a hint: the file may grow meanwhile, and files in
  // /proc say 0. One byte past the limit tells a file that is too large.
  char buffer[4096];
  while (text_.size() <= SettingsFileByteLimit) {
    const std::size_t wanted = std::min(sizeof buffer, SettingsFileByteLimit + 1 - text_.size());
    const ssize_t length = ::read(fd.Get(), buffer, wanted);
    if (length == 0) break;
    if (length < 0) {
      if (errno == EINTR) continue;
      return Refuse("cannot read " + path + ": " + std::strerror(errno));
    }
    text_.append(buffer, static_cast<std::size_t>(length));
  }
  if (text_.size() > SettingsFileByteLimit) return Refuse(tooLarge);
  exists_ = true;
  return Outcome::Read;
}

bool SettingsTextFile::ReadSettingsFile(std::string& contents) {
  if (!exists_) return false;
  contents = text_;
  return true;
}
