#pragma once

#include <sys/types.h>

#include <functional>
#include <vector>

// The system calls that process `pid` makes, in all its threads, while
// `work` runs in this process, counted by tracing it (ptrace) for that time
// only; -1 when it cannot be traced. Tracing slows the process down: count,
// never time, with it.
long CountSystemCalls(pid_t pid, const std::function<void()>& work);

// The ids of the threads of process `pid`; none when it is gone.
std::vector<pid_t> ThreadsOf(pid_t pid);
