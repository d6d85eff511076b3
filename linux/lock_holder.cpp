/*
 * Reads a process's real user id out of its status text, and words the lines for a start that
 * finds the lock held.
 */
#include "lock_holder.h"

#include <charconv>

std::optional<uid_t> RealUidInProcStatus(std::string_view status) {
  constexpr std::string_view Key = "Uid:";
  for (std::size_t start = 0; start < status.size();) {
    std::size_t end = status.find('\n', start);
    if (end == std::string_view::npos) end = status.size();
    std::string_view line = status.substr(start, end - start);
    // When the last line has no newline, this puts start one past the size, which ends the loop.
    start = end + 1;
    if (line.substr(0, Key.size()) != Key) continue;
    line.remove_prefix(Key.size());
    while (!line.empty() && (line.front() == '\t' || line.front() == ' ')) line.remove_prefix(1);
    uid_t uid = 0;
    const auto [next, error] = std::from_chars(line.data(), line.data() + line.size(), uid);
    // No digits, a minus sign or a number too large for uid_t gives nothing, not a wrong user.
    if (error != std::errc() || next == line.data()) return std::nullopt;
    // The number must end at a blank or the line's end: "1000\t1000" gives 1000, "1000x" gives
    // nothing.
    if (next != line.data() + line.size() && *next != '\t' && *next != ' ') return std::nullopt;
    return uid;
  }
  return std::nullopt;
}

std::string AlreadyRunsLine(pid_t pid, const std::optional<std::string>& user) {
  if (pid <= 0) return "Keyforker already runs, in a process out of this one's sight.";
  const std::string who = user ? "user " + *user : "another user";
  return "Keyforker already runs as process " + std::to_string(pid) + " of " + who + ".";
}

std::string ForeignHolderProblem(pid_t pid, const std::string& name) {
  return "/dev/uinput is locked by process " + std::to_string(pid) + " (" + name +
         "), which is no copy of Keyforker: end it, then start again";
}
