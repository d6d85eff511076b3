/*
 * Opens the keyboards in /dev/input, gives each a reader thread and brings what they read to one
 * router. Prepare must succeed before Run: it fills the epoll set and opens the keyboards, while
 * Run starts their readers and then handles signals, the start timer, folder changes and ended
 * readers. Readers never touch keyboards_, so that list needs no lock; routing_ guards the router
 * once they run. A reader that ends sends its id through a pipe, and the main thread joins it and
 * removes the keyboard.
 */
#include "event_loop.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "keyboard_grab.h"
#include "router.h"
#include "uinput_key_sink.h"
#include "uinput_pad_sink.h"

namespace {

constexpr const char* InputFolder = "/dev/input";
// The prompt for player 1 comes this long after the start, as the window's
// does: keys typed while the program starts count for nothing.
constexpr long StartWaitNanoseconds = 250L * 1000 * 1000;

}  // namespace

bool EventLoop::Watch(int fd, Source source) {
  epoll_event event{};
  event.events = EPOLLIN;
  // The tag comes back with each event and is all that Run has to tell the descriptors apart.
  event.data.u32 = static_cast<uint32_t>(source);
  return ::epoll_ctl(epoll_.Get(), EPOLL_CTL_ADD, fd, &event) == 0;
}

bool EventLoop::Prepare(int signals, std::string& problem) {
  signals_ = signals;
  epoll_.Reset(::epoll_create1(EPOLL_CLOEXEC));
  startTimer_.Reset(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
  int ended[2] = {-1, -1};
  if (::pipe2(ended, O_CLOEXEC) == 0) {
    endedRead_.Reset(ended[0]);
    endedWrite_.Reset(ended[1]);
  }
  if (!epoll_.Valid() || !startTimer_.Valid() || !endedRead_.Valid() || !Watch(signals_, Source::Signal) ||
      !Watch(startTimer_.Get(), Source::StartTimer) || !Watch(endedRead_.Get(), Source::ReadingEnded)) {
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
  if (!keyboards_.empty()) {
    unreadable_.StartSaying();
    return true;
  }
  if (denied > 0) {
    problem = "cannot read the keyboards in /dev/input (permission denied): join the \"input\" group "
              "(or install dist/60-keyforker.rules)";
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
  // The id must be set before the reader starts, since the reader uses it without the lock.
  keyboard->SetId(identities_.Admit(keyboard->Node(), keyboard->Identity(), back));
  if (back) {
    const std::lock_guard<std::mutex> hold(routing_);
    Tell(router_.AwaitingBack(keyboard->Id()), "is back.");
    router_.KeyboardBack(keyboard->Id());
  }
  keyboards_.push_back(Reading{std::move(keyboard), std::thread()});
  // Before Run this is false and Run starts the readers; a keyboard plugged in later gets its own
  // here.
  if (reading_) StartReading(keyboards_.back());
  return result;
}

void EventLoop::StartReading(Reading& reading) {
  // The thread is bound to the keyboard on the heap, not to the Reading, which moves when
  // keyboards_ grows or an earlier one is erased.
  InputKeyboard& keyboard = *reading.Keyboard;
  reading.Reader = std::thread([this, &keyboard] { ReadKeyboard(keyboard); });
}

void EventLoop::ReadKeyboard(InputKeyboard& keyboard) {
  InputKeyboard::Batch batch;
  // The wait is outside the lock, so an idle keyboard never holds up the others.
  while (keyboard.Read(batch)) {
    const std::lock_guard<std::mutex> hold(routing_);
    if (!keyboard.Hand(batch, router_)) break;
    if (grab_ != nullptr) grab_->AfterEvents(keyboard, router_.State());
  }
  // The device is gone, or its reading was ended; the main thread lets go
  // of what it held. A write of four bytes to a pipe is never split.
  const uint32_t id = keyboard.Id();
  static_cast<void>(::write(endedWrite_.Get(), &id, sizeof id));
}

void EventLoop::Run() {
  router_.ShowStart();
  itimerspec wait{};
  // With it_interval left at zero the timer fires once, 250 ms after it is set.
  wait.it_value.tv_nsec = StartWaitNanoseconds;
  ::timerfd_settime(startTimer_.Get(), 0, &wait, nullptr);
  reading_ = true;
  for (Reading& reading : keyboards_) StartReading(reading);

  bool running = true;
  while (running) {
    epoll_event ready[16];
    const int count = ::epoll_wait(epoll_.Get(), ready, 16, -1);
    if (count < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // An ending signal also skips the events left in this round.
    for (int i = 0; i < count && running; ++i) {
      switch (static_cast<Source>(ready[i].data.u32)) {
        case Source::Signal: {
          signalfd_siginfo signal;
          if (::read(signals_, &signal, sizeof signal) == sizeof signal) running = false;
          break;
        }
        case Source::StartTimer: {
          uint64_t expirations;
          // Reading clears the timer; left unread, it would wake epoll_wait again at once.
          if (::read(startTimer_.Get(), &expirations, sizeof expirations) == sizeof expirations) {
            const std::lock_guard<std::mutex> hold(routing_);
            router_.Arm();
          }
          break;
        }
        case Source::Watch:
          watch_.ReadChanges([](void* loop, const char* name) { static_cast<EventLoop*>(loop)->TryOpen(name); },
                             [](void* loop) {
                               // The count matters only to Prepare's message and is dropped here.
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
  // Revoking makes the waiting reads return, so the joins can end; with no reader left, the keys
  // are let go without the lock.
  for (Reading& reading : keyboards_) reading.Reader.join();
  sink_.ReleaseAllKeys();
  if (pads_ != nullptr) pads_->ReleaseAll();
}

void EventLoop::Tell(Router::Players players, const char* what) {
  // Which player, never which key.
  if (players.One) notices_.WriteLine(std::string("Player 1's keyboard ") + what);
  if (players.Two) notices_.WriteLine(std::string("Player 2's keyboard ") + what);
}

void EventLoop::OnReadingsEnded() {
  uint32_t ended[16];
  // Ids beyond these 16 stay in the pipe and wake the loop again.
  const ssize_t length = ::read(endedRead_.Get(), ended, sizeof ended);
  // Twelve bytes are three ids. A failed read gives -1 / 4 = 0 and no turn of the loop, where an
  // unsigned division would make a huge count.
  for (ssize_t i = 0; i < length / static_cast<ssize_t>(sizeof ended[0]); ++i) {
    for (std::size_t index = 0; index < keyboards_.size(); ++index) {
      if (keyboards_[index].Keyboard->Id() != ended[i]) continue;
      // Joined before the removal: the thread may still be finishing after its write, and
      // destroying a joinable std::thread ends the program.
      keyboards_[index].Reader.join();
      Remove(index);
      break;
    }
  }
}

void EventLoop::Remove(std::size_t index) {
  InputKeyboard& keyboard = *keyboards_[index].Keyboard;
  {
    const std::lock_guard<std::mutex> hold(routing_);
    // Asked before the router is told that the keyboard is gone, so that the answer is about the
    // players it had.
    const Router::Players lost = router_.PlayingOn(keyboard.Id());
    if (lost.Any()) {
      identities_.RememberGone(keyboard.Id(), keyboard.Identity());
      Tell(lost, "went away.");
    }
    router_.KeyboardGone(keyboard.Id());
  }
  identities_.Forget(keyboard.Node());
  // Comes last because it destroys the keyboard that `keyboard` refers to.
  keyboards_.erase(keyboards_.begin() + static_cast<std::ptrdiff_t>(index));
}
