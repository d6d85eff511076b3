#include "event_loop.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "device_read_problem.h"

namespace {

constexpr const char* InputFolder = "/dev/input";
// The prompt for player 1 comes this long after the start, as the window's
// does: keys typed while the program starts count for nothing.
constexpr long StartWaitNanoseconds = 250L * 1000 * 1000;

// Stops the process as `signal` would have without the program's say (the
// shell's Ctrl+Z, or a background read or write of the terminal), and
// returns once it goes on. The kernel drops the stop for a process whose
// shell is gone; then it returns at once.
void StopAs(int signal) {
  struct sigaction standard {}, own {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, &own);
  sigset_t just;
  sigemptyset(&just);
  sigaddset(&just, signal);
  ::raise(signal);
  // Delivered when unblocked, to this thread: every other one keeps it
  // blocked.
  ::pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
  ::pthread_sigmask(SIG_BLOCK, &just, nullptr);
  ::sigaction(signal, &own, nullptr);
}

}  // namespace

EventLoop::EventLoop(const KeyRoute::Parts& parts, const RoutingSettings& settings, const PadTables& pads,
                     LineSink& errors, dev_t ownKeyboard)
    : route_(parts, settings, pads),
      errors_(errors),
      identities_(ownKeyboard),
      unreadable_(errors, DeviceReadProblem) {}

bool EventLoop::Watch(int fd, Source source) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.u32 = static_cast<uint32_t>(source);
  return ::epoll_ctl(epoll_.Get(), EPOLL_CTL_ADD, fd, &event) == 0;
}

bool EventLoop::Prepare(int signals, int ending, std::string& problem) {
  signals_ = signals;
  epoll_.Reset(::epoll_create1(EPOLL_CLOEXEC));
  startTimer_.Reset(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
  int ended[2] = {-1, -1};
  if (::pipe2(ended, O_CLOEXEC) == 0) {
    endedRead_.Reset(ended[0]);
    endedWrite_.Reset(ended[1]);
  }
  if (!epoll_.Valid() || !startTimer_.Valid() || !endedRead_.Valid() || !Watch(signals_, Source::Signal) ||
      !Watch(startTimer_.Get(), Source::StartTimer) || !Watch(endedRead_.Get(), Source::ReadingEnded) ||
      (ending >= 0 && !Watch(ending, Source::Ending))) {
    problem = std::string("cannot set up its event loop: ") + std::strerror(errno);
    return false;
  }
  // Watched before the folder is read, so that a keyboard plugged in
  // meanwhile is not missed.
  if (!watch_.Start(InputFolder) || !Watch(watch_.Fd(), Source::Watch)) {
    problem = std::string("cannot watch /dev/input for keyboards: ") + std::strerror(errno);
    return false;
  }
  int denied = 0;
  ScanFolder(denied);
  if (!keyboards_.empty()) return true;
  if (denied > 0) {
    problem = "cannot read the keyboards in /dev/input (permission denied): join the \"input\" group "
              "(or install 60-keyforker.rules)";
  } else {
    problem = "no keyboard found in /dev/input: plug one in";
  }
  return false;
}

void EventLoop::ScanFolder(int& denied) {
  DIR* folder = ::opendir(InputFolder);
  if (folder == nullptr) return;
  while (const dirent* entry = ::readdir(folder)) {
    if (DeviceWatch::IsEventNodeName(entry->d_name) && TryOpen(entry->d_name) == InputKeyboard::OpenResult::Denied)
      ++denied;
  }
  ::closedir(folder);
}

InputKeyboard::OpenResult EventLoop::TryOpen(const std::string& name) {
  // A keyboard that comes back must find its old self gone, and its node
  // free, even where its reading has not seen its end yet (the program was
  // stopped while keyboards went and came back, perhaps in another order).
  RetireGone();
  std::unique_ptr<InputKeyboard> keyboard;
  const auto wanted = [](void* identities, dev_t node) {
    return static_cast<DeviceIdentities*>(identities)->ShouldOpen(node);
  };
  const std::string path = std::string(InputFolder) + "/" + name;
  const InputKeyboard::OpenResult result = InputKeyboard::Open(path, wanted, &identities_, keyboard);
  if (result == InputKeyboard::OpenResult::Denied || result == InputKeyboard::OpenResult::Failed)
    unreadable_.FailedToOpen(path);
  if (result != InputKeyboard::OpenResult::Opened) return result;
  unreadable_.Readable(path);
  bool back = false;
  const uint32_t id = identities_.Admit(keyboard->Node(), keyboard->Identity(), back);
  RoutedKeyboard& routed = route_.Hold()->Admit(id, *keyboard, keyboard->ControlsBesideKeys(), back);
  auto way = std::make_unique<KeyboardRoute>(route_, routed);
  keyboards_.push_back(Reading{std::move(keyboard), id, &routed, std::move(way), std::thread(), ++lastSerial_});
  if (reading_) {
    if (const int error = StartReading(keyboards_.back())) {
      SayUnread(*keyboards_.back().Keyboard, error);
      Remove(keyboards_.size() - 1);
    }
  }
  return result;
}

void EventLoop::RetireGone() {
  for (std::size_t index = keyboards_.size(); index-- > 0;)
    if (!keyboards_[index].Keyboard->Present()) Remove(index);
}

int EventLoop::StartReading(Reading& reading) {
  InputKeyboard& keyboard = *reading.Keyboard;
  KeyboardRoute& way = *reading.Way;
  const uint32_t serial = reading.Serial;
  try {
    reading.Reader = std::thread([this, &keyboard, &way, serial] {
      keyboard.ReadInto(way);
      // The device is gone, or its reading was ended; the main thread lets
      // go of what it held. A write of four bytes to a pipe is never split.
      static_cast<void>(::write(endedWrite_.Get(), &serial, sizeof serial));
    });
    return 0;
  } catch (const std::system_error& error) {
    return error.code().value();
  }
}

void EventLoop::SayUnread(const InputKeyboard& keyboard, int error) {
  // Under a limit of processes, say: the other keyboards serve on.
  errors_.WriteLine("keyforker: cannot read " + keyboard.Path() + ": no thread can be made to read it (" +
                    std::strerror(error) + "): its keys count for nobody");
}

bool EventLoop::Run(std::string& problem) {
  // The readers come first: a start that can read no keyboard (a limit of
  // processes leaves no thread for one) ends with one line, as a start
  // with no keyboard does, and shows no prompt that nobody can answer.
  // Keys read before the start-up wait is over count for nothing.
  reading_ = true;
  std::vector<int> unmade(keyboards_.size());
  for (std::size_t index = 0; index < keyboards_.size(); ++index) unmade[index] = StartReading(keyboards_[index]);
  if (!unmade.empty() && std::count(unmade.begin(), unmade.end(), 0) == 0) {
    problem = std::string("cannot read the keyboards in /dev/input: no thread can be made to read them (") +
              std::strerror(unmade.front()) + "): end some programs, or raise the limit of processes (ulimit -u)";
    return false;
  }
  unreadable_.StartSaying();
  for (std::size_t index = keyboards_.size(); index-- > 0;) {
    if (unmade[index] == 0) continue;
    SayUnread(*keyboards_[index].Keyboard, unmade[index]);
    Remove(index);
  }
  route_.Hold()->ShowStart();
  itimerspec wait{};
  wait.it_value.tv_nsec = StartWaitNanoseconds;
  ::timerfd_settime(startTimer_.Get(), 0, &wait, nullptr);

  bool running = true;
  while (running) {
    epoll_event ready[16];
    const int count = ::epoll_wait(epoll_.Get(), ready, 16, -1);
    if (count < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < count && running; ++i) {
      switch (static_cast<Source>(ready[i].data.u32)) {
        case Source::Signal:
          running = OnSignal();
          break;
        case Source::Ending:
          running = false;
          break;
        case Source::StartTimer: {
          uint64_t expirations;
          if (::read(startTimer_.Get(), &expirations, sizeof expirations) == sizeof expirations)
            route_.Hold()->Arm();
          break;
        }
        case Source::Watch:
          watch_.ReadChanges([](void* loop, const char* name) { static_cast<EventLoop*>(loop)->TryOpen(name); },
                             [](void* loop) {
                               int denied = 0;
                               static_cast<EventLoop*>(loop)->ScanFolder(denied);
                             },
                             this);
          break;
        case Source::ReadingEnded:
          OnReadingsEnded();
          break;
      }
    }
  }
  // Revoked, the keyboards wake their readers and are given back to the
  // system.
  for (Reading& reading : keyboards_) reading.Keyboard->Revoke();
  for (Reading& reading : keyboards_) reading.Reader.join();
  route_.Hold()->LetGo();
  return true;
}

bool EventLoop::OnSignal() {
  signalfd_siginfo signal;
  if (::read(signals_, &signal, sizeof signal) != sizeof signal) return true;
  const int number = static_cast<int>(signal.ssi_signo);
  if (number == SIGTSTP || number == SIGTTIN || number == SIGTTOU) {
    StopAndGoOn(number);
    return true;
  }
  return false;
}

void EventLoop::StopAndGoOn(int signal) {
  // While it stands still nothing may stay down, and every keyboard types
  // for the system.
  route_.Hold()->Stop();
  StopAs(signal);
  route_.Hold()->GoOn();
}

void EventLoop::OnReadingsEnded() {
  uint32_t ended[16];
  const ssize_t length = ::read(endedRead_.Get(), ended, sizeof ended);
  for (ssize_t i = 0; i < length / static_cast<ssize_t>(sizeof ended[0]); ++i) {
    for (std::size_t index = 0; index < keyboards_.size(); ++index) {
      if (keyboards_[index].Serial != ended[i]) continue;
      Remove(index);
      break;
    }
  }
}

void EventLoop::Remove(std::size_t index) {
  Reading& reading = keyboards_[index];
  if (reading.Reader.joinable()) reading.Reader.join();
  InputKeyboard& keyboard = *reading.Keyboard;
  // Should it come back, a player's keyboard is the same.
  if (route_.Hold()->Gone(*reading.Routed).Any()) identities_.RememberGone(reading.Id, keyboard.Identity());
  identities_.Forget(keyboard.Node());
  keyboards_.erase(keyboards_.begin() + static_cast<std::ptrdiff_t>(index));
}
