/*
 * Starts a program in a child process with its output on two pipes, and collects what it prints as
 * whole lines while waiting for a line, a stop or the exit. The waits keep running Pump, which
 * empties both pipes into buffers that Split cuts into lines, so that the child is not held up by
 * a full pipe. exit_ is filled once the child has been reaped; from then on its pid may belong to
 * another process, so kill and waitpid stay behind that check.
 */
#include "program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <tuple>

#include "child_process.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& args,
                       std::optional<User> user, Input input) {
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  std::string in = "/dev/null";
  if (input == Input::Terminal) {
    terminal_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal_ < 0 || grantpt(terminal_) != 0 || unlockpt(terminal_) != 0) throw std::runtime_error("pty");
    in = ptsname(terminal_);
  }
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    if (input != Input::Callers) {
      const int fd = open(in.c_str(), O_RDWR | O_NOCTTY);
      if (fd < 0 || dup2(fd, STDIN_FILENO) < 0) _exit(125);
      // If descriptor 0 was free, open itself returned it, and closing it would leave the program
      // without input.
      if (fd != STDIN_FILENO) close(fd);
    }
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    if (user && user->processes != 0) {
      const rlimit limit{user->processes, user->processes};
      if (setrlimit(RLIMIT_NPROC, &limit) != 0) _exit(125);
    }
    if (user) {
      // Group first: once the user id is dropped, the group cannot change.
      if (setgroups(0, nullptr) != 0 || setgid(user->gid) != 0 || setuid(user->uid) != 0) _exit(125);
    }
    ExecProgram(program, args);
  }
  // With a write end still open here, read would never return 0 and the end of the output would go
  // unseen.
  close(out[1]);
  close(err[1]);
  out_ = out[0];
  err_ = err[0];
  fcntl(out_, F_SETFL, O_NONBLOCK);
  fcntl(err_, F_SETFL, O_NONBLOCK);
}

ProgramRun::~ProgramRun() {
  if (!exit_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
  if (err_ >= 0) close(err_);
  if (terminal_ >= 0) close(terminal_);
}

// From "ab\ncd" the line "ab" is taken and "cd" stays for the next read; with flush, "cd" becomes
// a line too.
void ProgramRun::Split(std::string& buffer, std::vector<std::string>& lines, bool flush) {
  size_t start = 0;
  for (size_t end; (end = buffer.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(buffer.substr(start, end - start));
  }
  buffer.erase(0, start);
  if (flush && !buffer.empty()) {
    lines.push_back(buffer);
    buffer.clear();
  }
}

void ProgramRun::Pump(int timeoutMs) {
  pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  poll(fds, 2, timeoutMs);
  char chunk[4096];
  for (auto [fd, buffer, lines] : {std::tie(out_, outBuffer_, outLines_), std::tie(err_, errBuffer_, errLines_)}) {
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) buffer.append(chunk, static_cast<size_t>(n));
    // 0 is the end of the pipe, so an unfinished last line counts; after -1 the tail waits for its
    // rest.
    Split(buffer, lines, n == 0);
  }
}

const std::vector<std::string>& ProgramRun::OutLines() {
  Pump(0);
  return outLines_;
}

const std::vector<std::string>& ProgramRun::ErrLines() {
  Pump(0);
  return errLines_;
}

bool ProgramRun::WaitForLine(const std::string& line, std::chrono::milliseconds timeout, std::size_t times) {
  const auto deadline = Clock::now() + timeout;
  const auto seen = [&] { return static_cast<std::size_t>(std::count(outLines_.begin(), outLines_.end(), line)) >= times; };
  for (;;) {
    Pump(0);
    if (seen()) return true;
    if (Clock::now() >= deadline || exit_) return false;
    // At most 20 ms at a time, so that an exit is noticed even when no output comes.
    Pump(std::min(MillisecondsLeft(deadline), 20));
    if (!exit_) {
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exit_ = ExitCodeOf(status);
        Pump(0);
        return seen();
      }
    }
  }
}

std::optional<int> ProgramRun::WaitForExit(std::chrono::milliseconds timeout) {
  if (!exit_) exit_ = WaitForChild(pid_, timeout, [this](int ms) { Pump(ms); });
  if (!exit_) return std::nullopt;
  // Both pipes end with the process (unless it left a child holding them).
  for (int i = 0; i < 50; ++i) Pump(i == 0 ? 0 : 2);
  // A child left holding a silent pipe hides its end: the loop gives up after about 49 x 2 = 98
  // ms, and an unfinished line is taken here.
  Split(outBuffer_, outLines_, true);
  Split(errBuffer_, errLines_, true);
  return exit_;
}

void ProgramRun::Signal(int signal) {
  if (!exit_) kill(pid_, signal);
}

bool ProgramRun::Pause(std::chrono::milliseconds timeout) {
  if (exit_) return false;
  kill(pid_, SIGSTOP);
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    int status;
    // WUNTRACED reports a stop without reaping the child, so exit_ stays empty and the process
    // must still be waited for.
    if (waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_) {
      if (WIFSTOPPED(status)) return true;
      exit_ = ExitCodeOf(status);
      return false;
    }
    if (Clock::now() >= deadline) return false;
    Pump(std::min(MillisecondsLeft(deadline), 5));
  }
}

bool ProgramRun::HasOpen(const std::string& path) const { return HoldsOpen(pid_, path); }

bool ProgramRun::WaitUntilOpen(const std::string& path, std::chrono::milliseconds timeout) const {
  return WaitUntilHeldOpen(pid_, path, timeout);
}
