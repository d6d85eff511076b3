#include "process_owner.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "lock_holder.h"
#include "unique_fd.h"

std::optional<std::string> ProcessUser(pid_t pid) {
  if (pid <= 0) return std::nullopt;
  const std::string path = "/proc/" + std::to_string(pid) + "/status";
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) return std::nullopt;
  // The Uid line comes within the first few hundred bytes.
  char buffer[4096];
  std::size_t length = 0;
  for (ssize_t n; length < sizeof buffer && (n = ::read(fd.Get(), buffer + length, sizeof buffer - length)) > 0;)
    length += static_cast<std::size_t>(n);
  const std::optional<uid_t> uid = RealUidInProcStatus(std::string_view(buffer, length));
  if (!uid) return std::nullopt;
  passwd entry {};
  passwd* found = nullptr;
  std::vector<char> strings(16384);
  if (::getpwuid_r(*uid, &entry, strings.data(), strings.size(), &found) == 0 && found != nullptr)
    return std::string(found->pw_name);
  return std::to_string(*uid);
}

std::optional<std::string> ProcessName(pid_t pid) {
  if (pid <= 0) return std::nullopt;
  const std::string path = "/proc/" + std::to_string(pid) + "/comm";
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) return std::nullopt;
  char buffer[64];
  const ssize_t length = ::read(fd.Get(), buffer, sizeof buffer);
  if (length <= 0) return std::nullopt;
  std::string name(buffer, static_cast<std::size_t>(length));
  if (name.back() == '\n') name.pop_back();
  return name;
}
