#include "settings_text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bounded_file_read.h"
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

class FdReads final : public FileReads {
 public:
  explicit FdReads(int fd) : fd_(fd) {}
  long long Read(char* buffer, std::size_t size, int& error) override {
    const ssize_t length = ::read(fd_, buffer, size);
    error = length < 0 ? errno : 0;
    return length;
  }

 private:
  int fd_;
};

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
  FdReads reads(fd.Get());
  const BoundedRead read = ReadBoundedFile(info.st_size, SettingsFileByteLimit, reads, text_);
  switch (read.What) {
    case BoundedRead::Outcome::TooLarge:
      return Refuse("cannot read " + path + ": it is larger than " +
                    std::to_string(SettingsFileByteLimit / (1024 * 1024)) + " MiB, far more than a settings file");
    case BoundedRead::Outcome::Failed:
      return Refuse("cannot read " + path + ": " + std::strerror(read.Error));
    case BoundedRead::Outcome::Read:
      break;
  }
  exists_ = true;
  return Outcome::Read;
}

bool SettingsTextFile::ReadSettingsFile(std::string& contents) {
  if (!exists_) return false;
  contents = text_;
  return true;
}
