#pragma once

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

// Low-level hook flags as the hook reports them.
constexpr uint32_t HookExtended = LLKHF_EXTENDED;  // 0x01
constexpr uint32_t HookInjected = LLKHF_INJECTED;  // 0x10
constexpr uint32_t HookUp = LLKHF_UP;              // 0x80

// One keyboard event as a low-level keyboard hook saw it.
struct HookedKey {
  uint32_t Vk;
  uint32_t Scan;
  uint32_t Flags;
  uint32_t Extra;
  double At;  // NowSeconds() when the hook saw it
};

// The part of a hooked event that a program decides: what it injected.
struct KeyEventView {
  uint32_t Vk;
  uint32_t Scan;
  uint32_t Flags;
  bool operator==(const KeyEventView& o) const { return Vk == o.Vk && Scan == o.Scan && Flags == o.Flags; }
};
std::ostream& operator<<(std::ostream& os, const KeyEventView& e);

// Records every keyboard event on the desktop with a WH_KEYBOARD_LL hook
// that lives on a thread of its own: the hook is called through that
// thread's message queue, so the thread does nothing but pump messages and
// the tests' own thread stays free to type and wait.
class KeyEventRecorder {
 public:
  KeyEventRecorder();
  ~KeyEventRecorder();
  KeyEventRecorder(const KeyEventRecorder&) = delete;
  KeyEventRecorder& operator=(const KeyEventRecorder&) = delete;

  bool Hooked() const { return hooked_; }
  void Clear();
  std::vector<HookedKey> All() const;
  // The events whose extra information is `extra` (the injecting program's
  // mark), in order.
  std::vector<HookedKey> WithExtra(uint32_t extra) const;
  std::size_t CountWithExtra(uint32_t extra) const;
  // Waits until `condition` holds for the events recorded so far.
  bool WaitFor(const std::function<bool(const std::vector<HookedKey>&)>& condition, DWORD timeoutMs) const;

 private:
  static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
  void Run();
  void Record(const KBDLLHOOKSTRUCT& key);

  static KeyEventRecorder* active_;
  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  std::vector<HookedKey> events_;
  std::thread thread_;
  DWORD threadId_ = 0;
  bool started_ = false;
  bool hooked_ = false;
};

std::vector<KeyEventView> ViewsOf(const std::vector<HookedKey>& events);

// The events a program injects for a key code, as the hook shows them: the
// low byte of the code as virtual key, the low byte of the code's scan code
// asked for the whole code, and the flags.
KeyEventView InjectedPress(uint16_t code);
KeyEventView InjectedRelease(uint16_t code);
