#pragma once

#include <linux/input-event-codes.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct KeyEvent {
  int code;
  int value;  // 0 release, 1 press, 2 repeat
  bool operator==(const KeyEvent& other) const { return code == other.code && value == other.value; }
};

// Records the key events of one evdev device (the program's virtual
// keyboard), found by its name and ids once it appears.
//
// A thread reads the device at real-time priority. evdev drops a reader's
// unread events when the device goes away, and a program that releases its
// keys and removes its device at once would otherwise take those releases
// with it: at a higher priority than the program, on the test machine's one
// processor, the reader has every event before the program's next system
// call.
class KeyRecorder {
 public:
  KeyRecorder() = default;
  ~KeyRecorder();
  KeyRecorder(const KeyRecorder&) = delete;
  KeyRecorder& operator=(const KeyRecorder&) = delete;

  // Waits for a device with this name (and, when given, vendor and
  // product) at a node other than `besides`, opens it and starts recording.
  bool Open(const std::string& name, std::chrono::milliseconds timeout, int vendor = -1, int product = -1,
            const std::string& besides = "");
  const std::string& Node() const { return node_; }

  // The next key event, or nothing when none comes within the timeout.
  std::optional<KeyEvent> Next(std::chrono::milliseconds timeout);
  // The next `count` key events (fewer when they stop coming).
  std::vector<KeyEvent> Take(size_t count, std::chrono::milliseconds timeout);
  // Everything that comes until the device goes away or nothing more has
  // come for `quiet`; at most `limit` events, so that a device that sends
  // without end (a program that reads its own keys) cannot hold a test.
  std::vector<KeyEvent> Drain(std::chrono::milliseconds quiet, size_t limit = 1000);
  // The kernel's time of the last event Next() returned, in nanoseconds of
  // CLOCK_MONOTONIC.
  int64_t Stamp() const { return stamp_; }
  // Whether the device went away and every event it sent has been taken.
  bool Gone();
  // How many of the device's reports (events up to a SYN_REPORT) held more
  // than one key event. The kernel releases the keys of a device that goes
  // away in one report; a program that releases its keys itself sends each
  // with a report of its own.
  int CrowdedReports();
  // How many pointer motions (EV_REL events) came so far.
  int Motions();
  // The last value of absolute axis `code` (ABS_X, ...) that came; 0 when
  // none came.
  int Axis(int code);

 private:
  struct Stamped {
    KeyEvent event;
    int64_t stamp;
  };
  void Read();
  void Close();

  int fd_ = -1;
  std::string node_;
  int64_t stamp_ = 0;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Stamped> events_;
  bool gone_ = false;
  bool stop_ = false;
  int keysInReport_ = 0;
  int crowdedReports_ = 0;
  int motions_ = 0;
  int axes_[ABS_CNT] = {};
};

// The node of the evdev device of that name, or "" when there is none.
std::string FindEventNode(const std::string& name, int vendor = -1, int product = -1,
                          const std::string& besides = "");
