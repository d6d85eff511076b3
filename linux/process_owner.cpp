#include "process_owner.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "lock_holder.h"
#include "unique_fd.h"

namespace {

// The start of a process's file in /proc, at most 4096 bytes; nothing when
// the process has ended or /proc hides it.
std::optional<std::string> ProcFileStart(pid_t pid, const char* file) {
  if (pid <= 0) return std::nullopt;
  const std::string path = "/proc/" + std::to_string(pid) + "/" + file;
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) return std::nullopt;
  char buffer[4096];
  std::size_t length = 0;
  for (ssize_t n; length < sizeof buffer && (n = ::read(fd.Get(), buffer + length, sizeof buffer - length)) > 0;)
    length += static_cast<std::size_t>(n);
  return std::string(buffer, length);
}

}  // namespace

std::optional<std::string> ProcessUser(pid_t pid) {
  // The Uid line comes within the first few hundred bytes.
  const std::optional<std::string> status = ProcFileStart(pid, "status");
  if (!status) return std::nullopt;
  const std::optional<uid_t> uid = RealUidInProcStatus(*status);
  if (!uid) return std::nullopt;
  passwd entry {};
  passwd* found = nullptr;
  std::vector<char> strings(16384);
  if (::getpwuid_r(*uid, &entry, strings.data(), strings.size(), &found) == 0 && found != nullptr)
    return std::string(found->pw_name);
  return std::to_string(*uid);
}

std::optional<std::string> ProcessName(pid_t pid) {
  std::optional<std::string> name = ProcFileStart(pid, "comm");
  if (!name || name->empty()) return std::nullopt;
  if (name->back() == '\n') name->pop_back();
  return name;
}
