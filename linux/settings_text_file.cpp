#include "settings_text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "unique_fd.h"

SettingsTextFile::Outcome SettingsTextFile::Load(const std::string& path) {
  exists_ = false;
  text_.clear();
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) {
    if (errno == ENOENT) return Outcome::Missing;
    problem_ = "cannot read " + path + ": " + std::strerror(errno);
    return Outcome::Failed;
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) == 0 && S_ISDIR(info.st_mode)) {
    problem_ = "cannot read " + path + ": " + std::strerror(EISDIR);
    return Outcome::Failed;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t length = ::read(fd.Get(), buffer, sizeof buffer);
    if (length == 0) break;
    if (length < 0) {
      if (errno == EINTR) continue;
      problem_ = "cannot read " + path + ": " + std::strerror(errno);
      return Outcome::Failed;
    }
    text_.append(buffer, static_cast<std::size_t>(length));
  }
  exists_ = true;
  return Outcome::Read;
}

bool SettingsTextFile::ReadSettingsFile(std::string& contents) {
  if (!exists_) return false;
  contents = text_;
  return true;
}
