#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

// The real user id in the text of /proc/PID/status ("Uid:\treal\teffective
// ..."): the user who started the running copy, even when it was started
// through sudo or a set-user-id wrapper.
std::optional<uid_t> RealUidInProcStatus(std::string_view status);

// The line a second start prints. The user is the running copy's, by name
// or by number; none when /proc hides other users' processes (hidepid), so
// that the copy is another user's. A holder in another pid namespace has no
// number here.
std::string AlreadyRunsLine(pid_t pid, const std::optional<std::string>& user);

// The line of a start that finds the lock held by a process that is no copy
// of the program, by its name (/proc/PID/comm): it is no start beside a
// running copy, and ends as a failed one.
std::string ForeignHolderProblem(pid_t pid, const std::string& name);
