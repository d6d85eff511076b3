#pragma once

#include <windows.h>

#include <functional>

// Dispatches the messages of the calling thread while a test waits for a
// window to react. A quit message is noted, not lost.
struct MessagePump {
  bool QuitSeen = false;
  WPARAM QuitCode = 0;

  // Pumps until `done` holds or `timeoutMs` have passed; returns done().
  bool Until(const std::function<bool()>& done, DWORD timeoutMs = 3000) {
    const DWORD start = ::GetTickCount();
    for (;;) {
      MSG message;
      while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
          QuitSeen = true;
          QuitCode = message.wParam;
          continue;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
      }
      if (done()) return true;
      if (::GetTickCount() - start >= timeoutMs) return false;
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  }

  void For(DWORD ms) {
    Until([] { return false; }, ms);
  }
};

// Removes a quit message that a destroyed window left in this thread's
// queue, so that the next test's message boxes and loops are not ended.
inline void DropPendingQuit() {
  MSG message;
  while (::PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}
