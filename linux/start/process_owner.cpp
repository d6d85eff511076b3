#include "process_owner.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "unique_fd.h"

namespace {

// The start of a process's file in /proc, at most 4096 bytes; nothing when
// the process has ended or /proc hides it.
std::optional<std::string> ProcFileStart(pid_t pid, const char* file) {
  const std::string path = "/proc/" + std::to_string(pid) + "/" + file;
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) return std::nullopt;
  char buffer[4096];
  std::size_t length = 0;
  for (ssize_t n; length < sizeof buffer && (n = ::read(fd.Get(), buffer + length, sizeof buffer - length)) > 0;)
    length += static_cast<std::size_t>(n);
  return std::string(buffer, length);
}

std::optional<HolderUser> ProcessUser(pid_t pid) {
  // The Uid line comes within the first few hundred bytes.
  const std::optional<std::string> status = ProcFileStart(pid, "status");
  if (!status) return std::nullopt;
  const std::optional<uid_t> uid = RealUidInProcStatus(*status);
  if (!uid) return std::nullopt;
  passwd entry {};
  passwd* found = nullptr;
  std::vector<char> strings(16384);
  if (::getpwuid_r(*uid, &entry, strings.data(), strings.size(), &found) == 0 && found != nullptr)
    return HolderUser{*uid, found->pw_name};
  return HolderUser{*uid, std::to_string(*uid)};
}

std::optional<std::string> ProcessName(pid_t pid) {
  std::optional<std::string> name = ProcFileStart(pid, "comm");
  if (!name || name->empty()) return std::nullopt;
  if (name->back() == '\n') name->pop_back();
  return name;
}

// The kernel lets a process follow another's exe link only where it may
// read that process's memory: its own user's processes, or all as root.
// The file is compared, not its path: after an upgrade a running copy's
// file is the old one, gone from that path, and a hard link gives one file
// two paths.
HolderProgram ProgramOf(pid_t pid) {
  struct stat own {}, holder {};
  const std::string path = "/proc/" + std::to_string(pid) + "/exe";
  if (::stat("/proc/self/exe", &own) != 0 || ::stat(path.c_str(), &holder) != 0) return HolderProgram::Hidden;
  return own.st_dev == holder.st_dev && own.st_ino == holder.st_ino ? HolderProgram::Same : HolderProgram::Other;
}

}  // namespace

LockHolderFacts ReadLockHolder(pid_t pid) {
  LockHolderFacts facts;
  facts.Pid = pid;
  if (pid <= 0) return facts;
  facts.Program = ProgramOf(pid);
  facts.Name = ProcessName(pid);
  facts.User = ProcessUser(pid);
  return facts;
}
