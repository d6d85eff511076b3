#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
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

// The one thread of the program: waits for key events of every keyboard,
// for keyboards that come and go, for the end of the start-up wait and for
// the signals that end it, and hands each on as it comes. It sleeps in
// between: nothing is polled.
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
  enum class Source : uint32_t { Signal, StartTimer, Watch, Keyboard };

  bool Watch(int fd, Source source, uint32_t id);
  InputKeyboard::OpenResult TryOpen(const std::string& name);
  void ScanFolder(int& denied);
  void OnKeyboardReady(uint32_t id, uint32_t events);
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
  std::vector<std::unique_ptr<InputKeyboard>> keyboards_;

  FdLineSink errorLines_{STDERR_FILENO};
  UnreadableDeviceNotices unreadable_{errorLines_, DeviceReadProblem};
  UinputPadSink* pads_ = nullptr;
  KeyboardGrab* grab_ = nullptr;
};
