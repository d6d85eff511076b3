#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

// Runs `program` with `args` in place of this child process; 127 when it
// cannot be started.
[[noreturn]] inline void ExecProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// The exit code of a process that ended: a death by signal reads as 128 +
// the signal, as a shell tells it.
inline int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

inline int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for child `pid` to end, calling `pump(milliseconds)` to read its
// output meanwhile; its exit code, or nothing when it still runs at the end
// of the wait.
template <typename Pump>
std::optional<int> WaitForChild(pid_t pid, std::chrono::milliseconds timeout, Pump pump) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) return ExitCodeOf(status);
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    pump(std::min(MillisecondsLeft(deadline), 5));
  }
}
