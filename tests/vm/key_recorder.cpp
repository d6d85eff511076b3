/*
 * Finds an input device by name and ids and records its key events on a thread of its own. Open()
 * starts that thread, which runs Read() and fills a queue under mutex_; Next() waits on the queue,
 * and Take() and Drain() are loops over Next(). Counts of motions and crowded reports and the last
 * axis values are kept beside the queue under the same lock. Close() ends the thread before it
 * clears the state, so one recorder can be opened again.
 */
#include "key_recorder.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace {

using Clock = std::chrono::steady_clock;

// A negative vendor or product matches any. The kernel is offered one byte less than the buffer
// holds, so the name always ends in a zero.
bool Matches(int fd, const std::string& name, int vendor, int product) {
  char text[256] = {};
  if (ioctl(fd, EVIOCGNAME(sizeof text - 1), text) < 0 || name != text) return false;
  input_id id{};
  if (ioctl(fd, EVIOCGID, &id) < 0) return false;
  return (vendor < 0 || id.vendor == vendor) && (product < 0 || id.product == product);
}

}  // namespace

// Each event node has to be opened to ask its name. The first match in directory order wins, which
// need not be the lowest number; the descriptor is closed again, so the caller opens the node
// itself.
std::string FindEventNode(const std::string& name, int vendor, int product, const std::string& besides) {
  DIR* d = opendir("/dev/input");
  if (d == nullptr) return "";
  std::string found;
  while (dirent* entry = readdir(d)) {
    if (std::strncmp(entry->d_name, "event", 5) != 0) continue;
    const std::string node = std::string("/dev/input/") + entry->d_name;
    if (node == besides) continue;
    const int fd = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    if (Matches(fd, name, vendor, product)) found = node;
    close(fd);
    if (!found.empty()) break;
  }
  closedir(d);
  return found;
}

KeyRecorder::~KeyRecorder() { Close(); }

void KeyRecorder::Close() {
  if (reader_.joinable()) {
    // Nothing wakes a poll on a character device from outside: the reader
    // polls with a short timeout and looks at stop_ in between.
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    reader_.join();
  }
  // Only after the join: the reader polls and reads fd_ without the lock. With the thread gone,
  // the fields below need no lock either.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  events_.clear();
  gone_ = false;
  stop_ = false;
  keysInReport_ = 0;
  crowdedReports_ = 0;
  motions_ = 0;
  std::fill(std::begin(axes_), std::end(axes_), 0);
}

bool KeyRecorder::Open(const std::string& name, std::chrono::milliseconds timeout, int vendor, int product,
                       const std::string& besides) {
  Close();
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const std::string node = FindEventNode(name, vendor, product, besides);
    if (!node.empty()) {
      fd_ = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      // The node can vanish between the search and this open; the loop then searches again until
      // the deadline. Even a timeout of zero gets one search.
      if (fd_ >= 0) {
        int clock = CLOCK_MONOTONIC;
        // Set before the reader starts, so that every stamp it queues is on the monotonic clock.
        ioctl(fd_, EVIOCSCLOCKID, &clock);
        node_ = node;
        reader_ = std::thread([this] { Read(); });
        sched_param param{};
        param.sched_priority = 50;
        pthread_setschedparam(reader_.native_handle(), SCHED_FIFO, &param);
        return true;
      }
    }
    if (Clock::now() >= deadline) return false;
    usleep(2000);
  }
}

void KeyRecorder::Read() {
  input_event batch[64];
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
    }
    pollfd p{fd_, POLLIN, 0};
    // The 50 ms bound how long Close() waits for the thread. After a timeout the non-blocking read
    // fails with EAGAIN and the loop looks at stop_ again.
    poll(&p, 1, 50);
    const ssize_t n = read(fd_, batch, sizeof batch);
    if (n < 0 && errno != EAGAIN) {
      std::lock_guard<std::mutex> lock(mutex_);
      gone_ = true;
      arrived_.notify_all();
      return;
    }
    if (n <= 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < static_cast<size_t>(n) / sizeof batch[0]; ++i) {
      const input_event& e = batch[i];
      if (e.type == EV_SYN && e.code == SYN_REPORT) {
        // Two releases before one SYN_REPORT count as one crowded report; a SYN_REPORT after each
        // counts none. The tally is a member, so a report split over two reads is still counted
        // whole.
        if (keysInReport_ > 1) ++crowdedReports_;
        keysInReport_ = 0;
      }
      if (e.type == EV_REL) ++motions_;
      if (e.type == EV_ABS && e.code < ABS_CNT) axes_[e.code] = e.value;
      if (e.type != EV_KEY) continue;
      ++keysInReport_;
      // Widened before multiplying, so the product is 64-bit: 3 s and 250 us give 3000250000.
      events_.push_back({{e.code, e.value},
                         static_cast<int64_t>(e.input_event_sec) * 1000000000 +
                             static_cast<int64_t>(e.input_event_usec) * 1000});
    }
    arrived_.notify_all();
  }
}

std::optional<KeyEvent> KeyRecorder::Next(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Once the device is gone this no longer waits, but events still queued are handed out first.
  arrived_.wait_for(lock, timeout, [this] { return !events_.empty() || gone_; });
  if (events_.empty()) return std::nullopt;
  const Stamped next = events_.front();
  events_.pop_front();
  stamp_ = next.stamp;
  return next.event;
}

int KeyRecorder::CrowdedReports() {
  std::lock_guard<std::mutex> lock(mutex_);
  return crowdedReports_;
}

int KeyRecorder::Motions() {
  std::lock_guard<std::mutex> lock(mutex_);
  return motions_;
}

int KeyRecorder::Axis(int code) {
  std::lock_guard<std::mutex> lock(mutex_);
  return code >= 0 && code < ABS_CNT ? axes_[code] : 0;
}

bool KeyRecorder::Gone() {
  std::lock_guard<std::mutex> lock(mutex_);
  return gone_ && events_.empty();
}

// The timeout covers the whole call: with 1 s, if the first event takes 300 ms, the second has 700
// ms left. Past the deadline, events already queued are still taken.
std::vector<KeyEvent> KeyRecorder::Take(size_t count, std::chrono::milliseconds timeout) {
  std::vector<KeyEvent> events;
  const auto deadline = Clock::now() + timeout;
  while (events.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    auto event = Next(left.count() > 0 ? left : std::chrono::milliseconds(0));
    if (!event) break;
    events.push_back(*event);
  }
  return events;
}

// The quiet time starts anew after each event, so the call can last far longer than `quiet`.
std::vector<KeyEvent> KeyRecorder::Drain(std::chrono::milliseconds quiet, size_t limit) {
  std::vector<KeyEvent> events;
  while (events.size() < limit) {
    auto event = Next(quiet);
    if (!event) break;
    events.push_back(*event);
  }
  return events;
}
