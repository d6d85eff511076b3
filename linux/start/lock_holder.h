#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

// The real user id in the text of /proc/PID/status ("Uid:\treal\teffective
// ..."): the user who started the running copy, even when it was started
// through sudo or a set-user-id wrapper.
std::optional<uid_t> RealUidInProcStatus(std::string_view status);

// Whether the holder's program is the same file as this start's own: seen
// for one's own processes, and for every process when root.
enum class HolderProgram { Same, Other, Hidden };

// Who a process runs for: its real user.
struct HolderUser {
  uid_t RealUid;
  std::string Name;  // from the user database, or the number
};

// What a start learns of the process that holds the lock on /dev/uinput.
struct LockHolderFacts {
  // As F_GETLK names it: 0 for a holder in another pid namespace, -1 for a
  // lock of an open file description, which no process owns.
  pid_t Pid = 0;
  // /proc/PID/comm; nothing when /proc does not show it.
  std::optional<std::string> Name;
  // Nothing when /proc does not show it.
  std::optional<HolderUser> User;
  HolderProgram Program = HolderProgram::Hidden;
};

struct LockHolderVerdict {
  // A copy shown to run: the start hands over to it and ends with 0.
  bool CopyRuns;
  // The line for the standard output when a copy runs, else the problem
  // that ends the start with 1.
  std::string Line;
};

// Whether the holder is shown to be a copy of the program, by what no other
// user can fake: its program is this start's own file, or, where its
// program is hidden, it runs as root under the program's name, which only
// root can make. Once /dev/uinput was open to all, anyone may have kept a
// lock on it, under any name; such a holder is named, never called a copy.
LockHolderVerdict JudgeLockHolder(const LockHolderFacts& holder);
