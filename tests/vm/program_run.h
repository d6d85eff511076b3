#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// One started copy of a program, its standard output and error read through
// pipes. The object owns the process: one still running when the object
// goes is killed and reaped, so a failed check leaves nothing behind for the
// next case.
class ProgramRun {
 public:
  struct User {
    uid_t uid;
    gid_t gid;
    // The user's processes and threads at most (RLIMIT_NPROC); 0: as it is.
    unsigned processes = 0;
  };

  // Its standard input: the caller's, none (/dev/null, as for a program
  // started from the desktop's menu), or a terminal of its own.
  enum class Input { Callers, None, Terminal };

  ProgramRun(const std::string& program, const std::vector<std::string>& args,
             std::optional<User> user = std::nullopt, Input input = Input::Callers);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  pid_t Pid() const { return pid_; }

  // Waits for a whole line of standard output equal to `line`, counting
  // from the start of the run, until it has come `times` times.
  bool WaitForLine(const std::string& line, std::chrono::milliseconds timeout, std::size_t times = 1);
  // Every line of each stream read so far (after a wait or the exit, all).
  const std::vector<std::string>& OutLines();
  const std::vector<std::string>& ErrLines();

  // The exit code, or nothing when it is still running at the end of the
  // wait. A death by signal reads as 128 + the signal.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  void Signal(int signal);
  // Stops the process (SIGSTOP) and waits until it has stopped; false when
  // it had ended or did not stop in time. SIGCONT lets it go on.
  bool Pause(std::chrono::milliseconds timeout);

  // Whether the process holds `path` open (it has opened that device).
  bool HasOpen(const std::string& path) const;
  bool WaitUntilOpen(const std::string& path, std::chrono::milliseconds timeout) const;

 private:
  void Pump(int timeoutMs);
  static void Split(std::string& buffer, std::vector<std::string>& lines, bool flush);

  pid_t pid_ = -1;
  int terminal_ = -1;  // the master side of its terminal
  int out_ = -1;
  int err_ = -1;
  std::optional<int> exit_;
  std::string outBuffer_, errBuffer_;
  std::vector<std::string> outLines_, errLines_;
};
