#include "event_loop.h"

#include <dirent.h>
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

uint64_t Tag(uint32_t source, uint32_t id) { return uint64_t(source) << 32 | id; }

}  // namespace

bool EventLoop::Watch(int fd, Source source, uint32_t id) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.u64 = Tag(static_cast<uint32_t>(source), id);
  return ::epoll_ctl(epoll_.Get(), EPOLL_CTL_ADD, fd, &event) == 0;
}

bool EventLoop::Prepare(int signals, std::string& problem) {
  signals_ = signals;
  epoll_.Reset(::epoll_create1(EPOLL_CLOEXEC));
  startTimer_.Reset(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
  if (!epoll_.Valid() || !startTimer_.Valid() || !Watch(signals_, Source::Signal, 0) ||
      !Watch(startTimer_.Get(), Source::StartTimer, 0)) {
    problem = std::string("cannot set up its event loop: ") + std::strerror(errno);
    return false;
  }
  // Watched before the folder is read, so that a keyboard plugged in
  // meanwhile is not missed.
  if (!watch_.Start(InputFolder) || !Watch(watch_.Fd(), Source::Watch, 0)) {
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
  keyboard->SetId(identities_.Admit(keyboard->Node(), keyboard->Identity(), back));
  if (!Watch(keyboard->Fd(), Source::Keyboard, keyboard->Id())) {
    identities_.Forget(keyboard->Node());
    return InputKeyboard::OpenResult::Failed;
  }
  if (back) {
    Tell(router_.AwaitingBack(keyboard->Id()), "is back.");
    router_.KeyboardBack(keyboard->Id());
  }
  keyboards_.push_back(std::move(keyboard));
  return result;
}

void EventLoop::Run() {
  router_.ShowStart();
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
      const auto source = static_cast<Source>(ready[i].data.u64 >> 32);
      const auto id = static_cast<uint32_t>(ready[i].data.u64);
      switch (source) {
        case Source::Signal: {
          signalfd_siginfo signal;
          if (::read(signals_, &signal, sizeof signal) == sizeof signal) running = false;
          break;
        }
        case Source::StartTimer: {
          uint64_t expirations;
          if (::read(startTimer_.Get(), &expirations, sizeof expirations) == sizeof expirations) router_.Arm();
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
        case Source::Keyboard:
          OnKeyboardReady(id, ready[i].events);
          break;
      }
    }
  }
  sink_.ReleaseAllKeys();
  if (pads_ != nullptr) pads_->ReleaseAll();
  for (const auto& keyboard : keyboards_) keyboard->GiveBack();
}

void EventLoop::Tell(Router::Players players, const char* what) {
  // Which player, never which key.
  if (players.One) notices_.WriteLine(std::string("Player 1's keyboard ") + what);
  if (players.Two) notices_.WriteLine(std::string("Player 2's keyboard ") + what);
}

void EventLoop::OnKeyboardReady(uint32_t id, uint32_t events) {
  // A keyboard removed earlier in this round may still have a notice in it.
  for (std::size_t index = 0; index < keyboards_.size(); ++index) {
    if (keyboards_[index]->Id() != id) continue;
    const bool alive = keyboards_[index]->ReadEvents(router_);
    if (!alive || (events & (EPOLLHUP | EPOLLERR)) != 0) Remove(index);
    else if (grab_ != nullptr) grab_->AfterEvents(*keyboards_[index], router_.State());
    return;
  }
}

void EventLoop::Remove(std::size_t index) {
  InputKeyboard& keyboard = *keyboards_[index];
  const Router::Players lost = router_.PlayingOn(keyboard.Id());
  if (lost.Any()) {
    identities_.RememberGone(keyboard.Id(), keyboard.Identity());
    Tell(lost, "went away.");
  }
  router_.KeyboardGone(keyboard.Id());
  ::epoll_ctl(epoll_.Get(), EPOLL_CTL_DEL, keyboard.Fd(), nullptr);
  identities_.Forget(keyboard.Node());
  keyboards_.erase(keyboards_.begin() + static_cast<std::ptrdiff_t>(index));
}
