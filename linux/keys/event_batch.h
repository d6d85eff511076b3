#pragma once

#include <linux/input.h>
#include <time.h>

#include <cstddef>
#include <cstdint>

// What one read of a keyboard gave: a key's scan code, the key and its
// report come together, and a full buffer is read again at once.
struct EventBatch {
  input_event Events[64];
  std::size_t Count = 0;
  // The read took every event there was.
  bool ReadAll = true;
};

// Where a keyboard's reader hands each batch: the way of its keys.
class BatchHandler {
 public:
  // False when the device is gone: the reading ends.
  virtual bool Hand(const EventBatch& batch) = 0;

 protected:
  ~BatchHandler() = default;
};

// The kernel's time of an event, in microseconds of the clock it was read
// on (CLOCK_MONOTONIC, which the program sets on every keyboard it reads).
inline int64_t EventMicroseconds(const input_event& event) {
  return static_cast<int64_t>(event.input_event_sec) * 1000000 + event.input_event_usec;
}

// Now, on that clock.
inline int64_t MonotonicMicroseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
