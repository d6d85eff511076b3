#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "device_identities.h"
#include "device_watch.h"
#include "guarded.h"
#include "input_keyboard.h"
#include "key_route.h"
#include "line_sink.h"
#include "pad_maps.h"
#include "routing_settings.h"
#include "unreadable_device_notices.h"
#include "unique_fd.h"

// The program's threads: one per keyboard waits in a read of it and hands
// its key events on, so that a key costs one wake-up, one read and one
// write; the main thread waits for keyboards that come and go, for the end
// of the start-up wait and for the signals that stop or end it. All of them
// sleep in between: nothing is polled.
class EventLoop {
 public:
  // The way of the keys is made of `parts` (whose lines get the prompt and
  // a line when a player's keyboard goes away or comes back) and the
  // settings; `errors` gets a line for each keyboard that cannot be read.
  // `ownKeyboard` is the device number of the program's own keyboard, which
  // is never read.
  EventLoop(const KeyRoute::Parts& parts, const RoutingSettings& settings, const PadTables& pads, LineSink& errors,
            dev_t ownKeyboard);

  // Watches /dev/input and opens every keyboard in it. `signals` is a
  // signalfd for the signals that end or stop the program; `ending`, when
  // not -1, ends the run as they do once it is readable (the window was
  // closed). False, with the one line that says what is missing, when no
  // keyboard can be read.
  bool Prepare(int signals, int ending, std::string& problem);

  // Starts reading every keyboard, shows the start, then runs until an
  // ending signal; every key and pad control it holds is let go before it
  // returns. False at once, with the one line that says why, when no
  // keyboard can be read (no thread can be made for any).
  bool Run(std::string& problem);

 private:
  enum class Source : uint32_t { Signal, Ending, StartTimer, Watch, ReadingEnded };

  struct Reading {
    std::unique_ptr<InputKeyboard> Keyboard;
    uint32_t Id;                 // the routing's name for it
    RoutedKeyboard* Routed;      // the route's record of it, reached behind the lock
    std::unique_ptr<KeyboardRoute> Way;  // where its reader hands its reads
    std::thread Reader;
    // Told by the reader when it ends: unlike the keyboard's id, which a
    // keyboard that comes back takes over, never given twice.
    uint32_t Serial;
  };

  bool Watch(int fd, Source source);
  bool OnSignal();
  void StopAndGoOn(int signal);
  InputKeyboard::OpenResult TryOpen(const std::string& name);
  void ScanFolder(int& denied);
  void RetireGone();
  // 0 once its reader runs, else why no thread could be made for it.
  int StartReading(Reading& reading);
  void SayUnread(const InputKeyboard& keyboard, int error);
  void OnReadingsEnded();
  void Remove(std::size_t index);

  // Shared by the readers and the main thread, behind the one lock.
  Guarded<KeyRoute> route_;
  LineSink& errors_;

  // The main thread's alone: the readers see only their own keyboard.
  DeviceIdentities identities_;
  UniqueFd epoll_;
  UniqueFd startTimer_;
  DeviceWatch watch_;
  int signals_ = -1;
  std::vector<Reading> keyboards_;
  uint32_t lastSerial_ = 0;
  bool reading_ = false;
  UnreadableDeviceNotices unreadable_;

  // A reader that ends writes its reading's serial here for the main
  // thread.
  UniqueFd endedRead_;
  UniqueFd endedWrite_;
};
