/*
 * Collects keyboard events from a low-level hook into one list that the tests query and wait on.
 * The constructor starts a thread that installs the hook, pumps messages and appends each event.
 * The test's thread reads copies or counts under the same mutex, and a condition variable wakes
 * its waits after each append. The functions at the end build the short form in which expected and
 * recorded events are compared.
 */
#include "key_event_recorder.h"

#include <algorithm>

#include "polling.h"

KeyEventRecorder* KeyEventRecorder::active_ = nullptr;

std::ostream& operator<<(std::ostream& os, const KeyEventView& e) {
  return os << "(vk " << e.Vk << ", scan " << e.Scan << ", flags 0x" << std::hex << e.Flags << std::dec
            << ")";
}

KeyEventRecorder::KeyEventRecorder() {
  events_.reserve(1 << 16);
  // Set before the thread starts, so the hook procedure, which gets no user pointer, finds its
  // recorder from the first event on.
  active_ = this;
  thread_ = std::thread([this] { Run(); });
  std::unique_lock<std::mutex> hold(lock_);
  // Once started_ is seen, threadId_ and hooked_ no longer change, so Hooked() and the destructor
  // can read them without the lock.
  changed_.wait(hold, [this] { return started_; });
}

KeyEventRecorder::~KeyEventRecorder() {
  // WM_QUIT makes GetMessageA return 0 and so ends the loop in Run. The join also covers the
  // unhooking, so active_ is cleared only after the last callback.
  PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
  thread_.join();
  active_ = nullptr;
}

void KeyEventRecorder::Run() {
  MSG message;
  // Makes the thread's message queue exist before anyone posts to it.
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, HookProc, GetModuleHandleA(nullptr), 0);
  {
    std::lock_guard<std::mutex> hold(lock_);
    threadId_ = GetCurrentThreadId();
    hooked_ = hook != nullptr;
    started_ = true;
  }
  changed_.notify_all();
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  if (hook) UnhookWindowsHookEx(hook);
}

LRESULT CALLBACK KeyEventRecorder::HookProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && active_) active_->Record(*reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam));
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void KeyEventRecorder::Record(const KBDLLHOOKSTRUCT& key) {
  const HookedKey event{key.vkCode, key.scanCode, key.flags, static_cast<uint32_t>(key.dwExtraInfo),
                        NowSeconds()};
  {
    std::lock_guard<std::mutex> hold(lock_);
    events_.push_back(event);
  }
  changed_.notify_all();
}

void KeyEventRecorder::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  events_.clear();
}

std::vector<HookedKey> KeyEventRecorder::All() const {
  std::lock_guard<std::mutex> hold(lock_);
  return events_;
}

std::vector<HookedKey> KeyEventRecorder::WithExtra(uint32_t extra) const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<HookedKey> result;
  std::copy_if(events_.begin(), events_.end(), std::back_inserter(result),
               [extra](const HookedKey& e) { return e.Extra == extra; });
  return result;
}

std::size_t KeyEventRecorder::CountWithExtra(uint32_t extra) const {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(),
                                                [extra](const HookedKey& e) { return e.Extra == extra; }));
}

bool KeyEventRecorder::WaitFor(const std::function<bool(const std::vector<HookedKey>&)>& condition,
                               DWORD timeoutMs) const {
  std::unique_lock<std::mutex> hold(lock_);
  // The condition runs with lock_ held, so it must use the list it is given: calling All() or
  // WithExtra() from it would lock the same mutex twice.
  return changed_.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                           [&] { return condition(events_); });
}

std::vector<KeyEventView> ViewsOf(const std::vector<HookedKey>& events) {
  std::vector<KeyEventView> views;
  for (const HookedKey& e : events) views.push_back({e.Vk, e.Scan, e.Flags});
  return views;
}

namespace {
uint32_t ScanOf(uint16_t code) { return MapVirtualKeyA(code, MAPVK_VK_TO_VSC) & 0xFF; }
}  // namespace

// For code 0x141 this gives virtual key 0x41, while the scan code is looked up for 0x141 as a
// whole.
KeyEventView InjectedPress(uint16_t code) { return {code & 0xFFu, ScanOf(code), HookInjected}; }
KeyEventView InjectedRelease(uint16_t code) { return {code & 0xFFu, ScanOf(code), HookInjected | HookUp}; }
