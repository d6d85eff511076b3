#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device_identities.h"
#include "device_read_problem.h"
#include "device_watch.h"
#include "fd_line_sink.h"
#include "input_keyboard.h"
#include "line_sink.h"
#include "router.h"
#include "unreadable_device_notices.h"
#include "unique_fd.h"

class KeyboardGrab;
class UinputKeySink;
class UinputPadSink;

// The program's threads: one per keyboard waits in a read of it and hands
// its key events on, so that a key costs one wake-up, one read and one
// write; the main thread waits for keyboards that come and go, for the end
// of the start-up wait and for the signals that end it. All of them sleep
// in between: nothing is polled. One lock keeps the router and what it
// drives to one thread at a time.
class EventLoop {
 public:
  // `notices` gets a line when a player's keyboard goes away or comes back.
  EventLoop(Router& router, UinputKeySink& sink, LineSink& notices, dev_t ownKeyboard)
      : router_(router), sink_(sink), notices_(notices), identities_(ownKeyboard) {}

  // Watches /dev/input and opens every keyboard in it. `signals` is a
  // signalfd for the signals that end the program. False, with the one
  // line that says what is missing, when no keyboard can be read.
  bool Prepare(int signals, std::string& problem);

  // Shows the start, then runs until an ending signal; every key still down
  // on the program's keyboard is let go before it returns.
  void Run();

  // The players' pads: a keyboard that goes away lets go of what it held
  // on them, and the end of everything.
  void UsePads(UinputPadSink& pads) { pads_ = &pads; }
  // Claimed keyboards are taken for the program alone.
  void UseGrab(KeyboardGrab& grab) { grab_ = &grab; }

 private:
  enum class Source : uint32_t { Signal, StartTimer, Watch, ReadingEnded };

  struct Reading {
    std::unique_ptr<InputKeyboard> Keyboard;
    std::thread Reader;
  };

  bool Watch(int fd, Source source);
  InputKeyboard::OpenResult TryOpen(const std::string& name);
  void ScanFolder(int& denied);
  void StartReading(Reading& reading);
  void ReadKeyboard(InputKeyboard& keyboard);
  void OnReadingsEnded();
  void Remove(std::size_t index);
  void Tell(Router::Players players, const char* what);

  Router& router_;
  UinputKeySink& sink_;
  LineSink& notices_;
  DeviceIdentities identities_;
  UniqueFd epoll_;
  UniqueFd startTimer_;
  DeviceWatch watch_;
  int signals_ = -1;
  // A reader that ends writes its keyboard's id here for the main thread.
  UniqueFd endedRead_;
  UniqueFd endedWrite_;
  std::vector<Reading> keyboards_;
  bool reading_ = false;
  std::mutex routing_;

  FdLineSink errorLines_{STDERR_FILENO};
  UnreadableDeviceNotices unreadable_{errorLines_, DeviceReadProblem};
  UinputPadSink* pads_ = nullptr;
  KeyboardGrab* grab_ = nullptr;
};
