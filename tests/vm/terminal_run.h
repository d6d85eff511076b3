#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// One started copy of a program on a terminal of its own, as a shell with
// job control starts it: a session leader (standing for the shell) waits
// for it, and it runs in a process group of its own in the terminal's
// foreground. So Ctrl+Z typed on the terminal stops it, and Ctrl+S stops
// its output, as for a player at a terminal. The object owns both
// processes.
class TerminalRun {
 public:
  // `typedFirst` is typed on the terminal before the program starts (Ctrl+S,
  // say).
  TerminalRun(const std::string& program, const std::vector<std::string>& args, const std::string& typedFirst = "");
  ~TerminalRun();
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  pid_t Pid() const { return pid_; }

  // Types `text` on the terminal's keyboard (control characters included).
  void Type(const std::string& text);
  // Waits for a whole line on the terminal equal to `line`, counting from
  // the start of the run.
  bool WaitForLine(const std::string& line, std::chrono::milliseconds timeout);
  // Every line read so far from the terminal.
  const std::vector<std::string>& Lines();

  // Waits until the program holds `path` open (it has opened that device).
  bool WaitUntilOpen(const std::string& path, std::chrono::milliseconds timeout) const;
  // Waits until the program is stopped (true) or running (false), as
  // /proc says.
  bool WaitForStopped(bool stopped, std::chrono::milliseconds timeout);
  void Signal(int signal);
  // The program's exit code, or nothing when it still runs at the end of
  // the wait. A death by signal reads as 128 + the signal.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);

 private:
  void Pump(int timeoutMs);

  int master_ = -1;
  pid_t leader_ = -1;
  pid_t pid_ = -1;
  std::optional<int> exit_;
  std::string buffer_;
  std::vector<std::string> lines_;
};
