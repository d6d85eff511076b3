#include "system_call_count.h"

#include <dirent.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// With PTRACE_O_TRACESYSGOOD a stop at the entry to or the exit from a
// system call reports this signal; each call makes two such stops.
constexpr int SystemCallStop = SIGTRAP | 0x80;

void Resume(pid_t tid, int signal) {
  ptrace(PTRACE_SYSCALL, tid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
}

}  // namespace

long CountSystemCalls(pid_t pid, const std::function<void()>& work) {
  // Every thread is traced: the calls of a key event may be made by any.
  std::vector<pid_t> threads;
  for (const pid_t tid : ThreadsOf(pid)) {
    if (ptrace(PTRACE_SEIZE, tid, nullptr, reinterpret_cast<void*>(static_cast<long>(PTRACE_O_TRACESYSGOOD))) != 0)
      continue;
    threads.push_back(tid);
    int status = 0;
    ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr);
    if (waitpid(tid, &status, __WALL) != tid) return -1;
    Resume(tid, 0);
  }
  if (threads.empty()) return -1;

  // The tracer must be this thread, so the work runs beside it.
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
  });
  long stops = 0;
  bool gone = false;
  while (!gone) {
    bool changedAny = false;
    for (const pid_t tid : threads) {
      int status = 0;
      const pid_t changed = waitpid(tid, &status, __WALL | WNOHANG);
      if (changed == 0) continue;
      if (changed != tid || WIFEXITED(status) || WIFSIGNALED(status)) {
        gone = true;
        break;
      }
      changedAny = true;
      int pass = 0;
      if (WSTOPSIG(status) == SystemCallStop) {
        ++stops;
      } else if ((status >> 16) == 0) {
        // A signal for the process itself, not a stop of the tracing: it
        // goes on to the process.
        pass = WSTOPSIG(status);
      }
      Resume(tid, pass);
    }
    if (changedAny) continue;
    if (done) break;
    usleep(50);
  }
  worker.join();
  if (gone) return -1;
  for (const pid_t tid : threads) {
    int status = 0;
    ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr);
    waitpid(tid, &status, __WALL);
    ptrace(PTRACE_DETACH, tid, nullptr, nullptr);
  }
  return stops / 2;
}

std::vector<pid_t> ThreadsOf(pid_t pid) {
  std::vector<pid_t> threads;
  const std::string folder = "/proc/" + std::to_string(pid) + "/task";
  DIR* tasks = opendir(folder.c_str());
  if (tasks == nullptr) return threads;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] != '.') threads.push_back(static_cast<pid_t>(std::atol(entry->d_name)));
  }
  closedir(tasks);
  return threads;
}
