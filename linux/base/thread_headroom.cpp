#include "thread_headroom.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

int ThreadHeadroom(std::size_t count) {
  std::mutex mutex;
  std::condition_variable released;
  bool ending = false;
  std::vector<pid_t> ids(count, 0);
  std::vector<std::thread> threads;
  threads.reserve(count);
  int error = 0;
  // Each waits until every one has been tried, so that all stand at once.
  for (std::size_t i = 0; i < count && error == 0; ++i) {
    try {
      threads.emplace_back([&, i] {
        std::unique_lock<std::mutex> hold(mutex);
        ids[i] = ::gettid();
        released.wait(hold, [&] { return ending; });
      });
    } catch (const std::system_error& failure) {
      error = failure.code().value();
    }
  }
  {
    const std::lock_guard<std::mutex> hold(mutex);
    ending = true;
  }
  released.notify_all();
  for (std::thread& thread : threads) thread.join();
  // A join returns once the thread has stopped running, a moment before the
  // kernel lets go of it and of its place in the user's count of processes;
  // until then a thread made next may be refused. It is gone once it can no
  // longer be signalled.
  const pid_t process = ::getpid();
  for (const pid_t id : ids) {
    while (id != 0 && ::syscall(SYS_tgkill, process, id, 0) == 0) ::sched_yield();
  }
  return error;
}
