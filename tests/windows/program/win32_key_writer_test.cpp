/*
 * Injects keys through Win32KeyWriter and checks what a low-level keyboard hook sees of them. The
 * hook lives on a thread with its own message loop and stores marked events under a mutex, while
 * the test's thread injects, waits for the expected count and compares in order. A second test
 * holds the writer's scan code lookup against the system's own.
 */
#include "win32_key_writer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct HookedEvent {
  DWORD VirtualKey;
  DWORD ScanCode;
  DWORD Flags;
  ULONG_PTR ExtraInfo;
};

// Watches the system's keyboard input from a thread of its own, as a
// program that receives the injected keys would, and keeps the events that
// carry this test's own mark.
class KeyboardHook {
 public:
  explicit KeyboardHook(ULONG_PTR mark) : mark_(mark) {
    // The static callback gets no object, so it finds this one here; hence one KeyboardHook at a
    // time.
    instance_ = this;
    // Started in the body, when the members declared after thread_ are ready for Run to use.
    thread_ = std::thread([this] { Run(); });
    while (!ready_) ::Sleep(1);
  }
  ~KeyboardHook() {
    ::PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    // The callback runs on this thread, so instance_ may be cleared only after the join.
    thread_.join();
    instance_ = nullptr;
  }

  // Returns after about 3 seconds even if fewer than count events came, so the caller must check
  // the size.
  std::vector<HookedEvent> WaitFor(std::size_t count) {
    for (int waited = 0; waited < 3000; waited += 5) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (events_.size() >= count) break;
      }
      ::Sleep(5);
    }
    ::Sleep(50);  // room for events that should not be there
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && instance_) {
      const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
      if (key.dwExtraInfo == instance_->mark_) {
        std::lock_guard<std::mutex> lock(instance_->mutex_);
        instance_->events_.push_back({key.vkCode, key.scanCode, key.flags, key.dwExtraInfo});
      }
    }
    // Every event is passed on, marked or not, so that other hooks still get it.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }

  // The system calls a low-level hook on the thread that installed it, through its message loop.
  // The thread id and the queue come before ready_, or the destructor's WM_QUIT could be lost.
  void Run() {
    threadId_ = ::GetCurrentThreadId();
    MSG message;
    ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    HHOOK hook = ::SetWindowsHookExA(WH_KEYBOARD_LL, &Hook, ::GetModuleHandleA(nullptr), 0);
    ready_ = true;
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) ::DispatchMessageA(&message);
    if (hook) ::UnhookWindowsHookEx(hook);
  }

  static KeyboardHook* instance_;
  ULONG_PTR mark_;
  std::thread thread_;
  DWORD threadId_ = 0;
  std::atomic<bool> ready_{false};
  std::mutex mutex_;
  std::vector<HookedEvent> events_;
};

KeyboardHook* KeyboardHook::instance_ = nullptr;

constexpr DWORD LlInjected = 0x10, LlUp = 0x80, LlExtended = 0x01;

TEST(Win32KeyWriterTest, InjectsEachEventWithItsKeyScanCodeFlagsAndExtraInformation) {
  // A mark of this process's own, so that keys injected elsewhere on the
  // desktop do not count.
  const uint32_t mark = 0x4B460000u | (::GetCurrentProcessId() & 0xFFFF);
  struct Case {
    uint8_t VirtualKey;
    uint8_t ScanCode;
    uint32_t Flags;
    DWORD HookFlags;
  };
  // The hook reports flags of its own: an extended F14 release arrives as 0x10 | 0x80 | 0x01 =
  // 0x91.
  const Case cases[] = {
      {VK_F13, 0x64, 0, LlInjected},
      {VK_F13, 0x64, KEYEVENTF_KEYUP, LlInjected | LlUp},
      {VK_F14, 0x65, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, LlInjected | LlUp | LlExtended},
      {VK_F15, 0x00, 0, LlInjected},
      {VK_F15, 0x00, KEYEVENTF_KEYUP, LlInjected | LlUp},
  };
  KeyboardHook hook(mark);
  Win32KeyWriter writer;
  for (const Case& c : cases) writer.keybd_event(c.VirtualKey, c.ScanCode, c.Flags, mark);

  const std::vector<HookedEvent> events = hook.WaitFor(std::size(cases));
  ASSERT_EQ(events.size(), std::size(cases));
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(i));
    EXPECT_EQ(events[i].VirtualKey, cases[i].VirtualKey);
    EXPECT_EQ(events[i].ScanCode, cases[i].ScanCode);
    EXPECT_EQ(events[i].Flags, cases[i].HookFlags);
    EXPECT_EQ(events[i].ExtraInfo, mark);
  }
}

TEST(Win32KeyWriterTest, AsksTheSystemForTheScanCodeOfTheWholeCode) {
  Win32KeyWriter writer;
  // 0x141 has 0x41 as its low byte, so a lookup cut to one byte would ask about A instead.
  for (uint32_t code : {0x41u, 0x10u, 0x0Du, 0x141u, 0x0u}) {
    EXPECT_EQ(writer.MapVirtualKeyA(code, MAPVK_VK_TO_VSC), ::MapVirtualKeyA(code, MAPVK_VK_TO_VSC)) << code;
  }
  // Shows that the equalities above are not merely zero against zero.
  EXPECT_NE(writer.MapVirtualKeyA('A', MAPVK_VK_TO_VSC), 0u);
}

}  // namespace
