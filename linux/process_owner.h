#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// Who a process runs for: the name of its real user, or the user's number
// when the user database names none; nothing when the process has ended or
// /proc hides it.
std::optional<std::string> ProcessUser(pid_t pid);

// The name of a process's program as the kernel keeps it (/proc/PID/comm);
// nothing when the process has ended or /proc hides it.
std::optional<std::string> ProcessName(pid_t pid);
