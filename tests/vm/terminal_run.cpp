/*
 * Runs a program on a pseudo-terminal as a shell runs a foreground job, and gathers its output as
 * lines. The constructor forks a leader that owns the session; the leader forks the program, sends
 * its pid back through a pipe and ends with its exit code. Signals therefore go to pid_, while the
 * end is awaited on leader_. Output moves into lines_ only when Pump runs, which the waits for a
 * line, a stop or the exit do as they poll.
 */
#include "terminal_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "child_process.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program's exit code, as the leader passes it on.
constexpr int kNoStart = 125;

}  // namespace

TerminalRun::TerminalRun(const std::string& program, const std::vector<std::string>& args,
                         const std::string& typedFirst) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("pty");
  const std::string slave = ptsname(master_);
  if (!typedFirst.empty()) {
    Type(typedFirst);
    // The terminal's line discipline handles it a moment later.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  leader_ = fork();
  if (leader_ < 0) throw std::runtime_error("fork");
  if (leader_ == 0) {
    // The shell: a session of its own, the terminal as its controlling one.
    setsid();
    // Without O_NOCTTY, the first terminal that a session leader opens becomes its controlling
    // one, so setsid has to come before.
    const int tty = open(slave.c_str(), O_RDWR);
    if (tty < 0) _exit(kNoStart);
    const pid_t child = fork();
    if (child < 0) _exit(kNoStart);
    if (child == 0) {
      setpgid(0, 0);
      // Taking the foreground from the background would stop it.
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(tty, getpid());
      signal(SIGTTOU, SIG_DFL);
      dup2(tty, STDIN_FILENO);
      dup2(tty, STDOUT_FILENO);
      dup2(tty, STDERR_FILENO);
      if (tty > STDERR_FILENO) close(tty);
      ExecProgram(program, args);
    }
    // Set on both sides of the fork: whichever process runs first, the group exists before it is
    // needed.
    setpgid(child, child);
    static_cast<void>(write(report[1], &child, sizeof child));
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    _exit(ExitCodeOf(status));
  }
  close(report[1]);
  // A leader that fails before it has a child closes the pipe unwritten, so the read comes up
  // short and pid_ becomes -1.
  if (read(report[0], &pid_, sizeof pid_) != sizeof pid_) pid_ = -1;
  close(report[0]);
  fcntl(master_, F_SETFL, O_NONBLOCK);
}

TerminalRun::~TerminalRun() {
  // Once exit_ is set the leader is reaped and the pid may belong to another process. The check
  // for a positive pid matters too: kill(-1) would signal every process it may.
  if (!exit_) {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      kill(pid_, SIGCONT);
    }
    waitpid(leader_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void TerminalRun::Type(const std::string& text) { static_cast<void>(write(master_, text.data(), text.size())); }

// Waits up to timeoutMs for output, then reads until the non-blocking master has no more. An
// unfinished line stays in buffer_: "ab\r\ncd" adds "ab" to lines_ and keeps "cd".
void TerminalRun::Pump(int timeoutMs) {
  pollfd fd = {master_, POLLIN, 0};
  poll(&fd, 1, timeoutMs);
  char chunk[4096];
  for (ssize_t n; (n = read(master_, chunk, sizeof chunk)) > 0;) buffer_.append(chunk, static_cast<size_t>(n));
  size_t start = 0;
  for (size_t end; (end = buffer_.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = buffer_.substr(start, end - start);
    // The terminal ends each line with a carriage return too.
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    lines_.push_back(line);
  }
  buffer_.erase(0, start);
}

const std::vector<std::string>& TerminalRun::Lines() {
  Pump(0);
  return lines_;
}

bool TerminalRun::WaitForLine(const std::string& line, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    Pump(0);
    if (std::find(lines_.begin(), lines_.end(), line) != lines_.end()) return true;
    if (Clock::now() >= deadline) return false;
    Pump(std::min(MillisecondsLeft(deadline), 20));
  }
}

bool TerminalRun::WaitUntilOpen(const std::string& path, std::chrono::milliseconds timeout) const {
  return WaitUntilHeldOpen(pid_, path, timeout);
}

// A process that is gone leaves the text empty, which matches neither state, so the wait runs out
// and gives false.
bool TerminalRun::WaitForStopped(bool stopped, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // "pid (name) S ...": the state follows the name's closing parenthesis.
    const size_t close = text.rfind(')');
    if (close != std::string::npos && close + 2 < text.size() && (text[close + 2] == 'T') == stopped) return true;
    if (Clock::now() >= deadline) return false;
    Pump(5);
  }
}

void TerminalRun::Signal(int signal) {
  if (!exit_ && pid_ > 0) kill(pid_, signal);
}

std::optional<int> TerminalRun::WaitForExit(std::chrono::milliseconds timeout) {
  if (!exit_) exit_ = WaitForChild(leader_, timeout, [this](int ms) { Pump(ms); });
  // Collects what was printed just before the end.
  Pump(0);
  return exit_;
}
