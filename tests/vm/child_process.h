#pragma once

#include <dirent.h>
#include <limits.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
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

// Whether process `pid` holds `path` open (it has opened that device).
inline bool HoldsOpen(pid_t pid, const std::string& path) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return false;
  bool found = false;
  while (dirent* entry = readdir(d)) {
    char target[PATH_MAX];
    const ssize_t n = readlink((dir + "/" + entry->d_name).c_str(), target, sizeof target - 1);
    if (n > 0 && path == std::string(target, static_cast<size_t>(n))) found = true;
  }
  closedir(d);
  return found;
}

// Waits until process `pid` holds `path` open; false when it does not
// within the timeout.
inline bool WaitUntilHeldOpen(pid_t pid, const std::string& path, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!HoldsOpen(pid, path)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The descriptor shows before the program has asked the device for its
  // key state, and that question makes evdev drop the key events queued for
  // the reader so far. No one types within that instant of plugging a
  // keyboard in; the tests wait it out too.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return true;
}
