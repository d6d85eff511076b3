/*
 * Turns facts already gathered about the holder of the /dev/uinput lock into a verdict and the
 * line to show for it. RealUidInProcStatus parses text it is given, and JudgeLockHolder goes down
 * a chain of cases in which later tests rely on the earlier ones having returned, so their order
 * matters.
 */
#include "lock_holder.h"

#include <charconv>

namespace {

// As the kernel names the program's processes.
constexpr std::string_view ProgramName = "keyforker";

std::string Process(pid_t pid) { return "/dev/uinput is locked by process " + std::to_string(pid); }

// Prints ProgramName instead of the reported name, so it fits only after the two were found equal.
std::string Named(pid_t pid, const HolderUser& user) {
  return Process(pid) + " (" + std::string(ProgramName) + ") of user " + user.Name;
}

}  // namespace

std::optional<uid_t> RealUidInProcStatus(std::string_view status) {
  constexpr std::string_view Key = "Uid:";
  for (std::size_t start = 0; start < status.size();) {
    std::size_t end = status.find('\n', start);
    if (end == std::string_view::npos) end = status.size();
    std::string_view line = status.substr(start, end - start);
    // Moved on before the line is judged, so that continue reaches the next line. After a last
    // line without a newline, start is size + 1 and the loop ends.
    start = end + 1;
    if (line.substr(0, Key.size()) != Key) continue;
    line.remove_prefix(Key.size());
    while (!line.empty() && (line.front() == '\t' || line.front() == ' ')) line.remove_prefix(1);
    uid_t uid = 0;
    // Parsing stops at the first non-digit: "Uid:\t1000\t0" gives 1000, the real id.
    const auto [next, error] = std::from_chars(line.data(), line.data() + line.size(), uid);
    if (error != std::errc() || next == line.data()) return std::nullopt;
    // A number that runs into other text, such as "1000x", is refused whole.
    if (next != line.data() + line.size() && *next != '\t' && *next != ' ') return std::nullopt;
    return uid;
  }
  return std::nullopt;
}

LockHolderVerdict JudgeLockHolder(const LockHolderFacts& holder) {
  const pid_t pid = holder.Pid;
  if (pid < 0)
    return {false,
            "/dev/uinput is locked by an open file that names no process (an open file description lock): end the "
            "program that holds it, then start again"};
  if (pid == 0)
    return {false,
            "/dev/uinput is locked by a process out of this one's sight (in another PID namespace, such as a "
            "container's or the host's): end it there, then start again"};
  // From here pid is positive, and past this test both optionals are filled, so they can be
  // dereferenced.
  if (!holder.Name || !holder.User)
    return {false, Process(pid) + ", which /proc does not show to this user: end it (as its user or root), then "
                                  "start again"};
  const HolderUser& user = *holder.User;
  const std::string copyRuns =
      "Keyforker already runs as process " + std::to_string(pid) + " of user " + user.Name + ".";
  // The same file runs under whatever name it was given.
  if (holder.Program == HolderProgram::Same) return {true, copyRuns};
  if (*holder.Name != ProgramName)
    return {false, Process(pid) + " (" + *holder.Name + "), which is no copy of Keyforker: end it, then start again"};
  // Another version, or the release archive's file beside the package's,
  // is no copy of this one, though it may be Keyforker.
  if (holder.Program == HolderProgram::Other)
    return {false, Named(pid, user) +
                       ", which runs a program file other than this one's (another version, or one installed "
                       "elsewhere): end it, then start again"};
  // Only Hidden is left here: under the right name, user 0 counts as a copy, while user 1000 gets
  // the refusal below.
  if (user.RealUid == 0) return {true, copyRuns};
  return {false, Named(pid, user) +
                     ", which cannot be shown to be a copy of Keyforker, as its program is hidden from this user: end "
                     "it (as user " +
                     user.Name + " or root), then start again"};
}
