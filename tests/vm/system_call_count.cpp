#include "system_call_count.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

// With PTRACE_O_TRACESYSGOOD a stop at the entry to or the exit from a
// system call reports this signal; each call makes two such stops.
constexpr int SystemCallStop = SIGTRAP | 0x80;

void Resume(pid_t pid, int signal) {
  ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
}

}  // namespace

long CountSystemCalls(pid_t pid, const std::function<void()>& work) {
  if (ptrace(PTRACE_SEIZE, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(PTRACE_O_TRACESYSGOOD))) != 0)
    return -1;
  int status = 0;
  ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr);
  if (waitpid(pid, &status, __WALL) != pid) return -1;
  Resume(pid, 0);

  // The tracer must be this thread, so the work runs beside it.
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
  });
  long stops = 0;
  bool gone = false;
  for (;;) {
    const pid_t changed = waitpid(pid, &status, __WALL | WNOHANG);
    if (changed == 0) {
      if (done) break;
      usleep(50);
      continue;
    }
    if (changed != pid || WIFEXITED(status) || WIFSIGNALED(status)) {
      gone = true;
      break;
    }
    int pass = 0;
    if (WSTOPSIG(status) == SystemCallStop) {
      ++stops;
    } else if ((status >> 16) == 0) {
      // A signal for the process itself, not a stop of the tracing: it goes
      // on to the process.
      pass = WSTOPSIG(status);
    }
    Resume(pid, pass);
  }
  worker.join();
  if (gone) return -1;
  ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr);
  waitpid(pid, &status, __WALL);
  ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
  return stops / 2;
}
