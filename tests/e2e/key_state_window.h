#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// The Shift and Control codes, generic and sided, whose state a receiving
// program may read.
constexpr uint16_t ModifierCodes[] = {VK_SHIFT, VK_LSHIFT, VK_RSHIFT, VK_CONTROL, VK_LCONTROL, VK_RCONTROL};

// One key message as a receiving program handled it, with the modifiers it
// saw down at that moment: through its own thread's key state and through
// the system's asynchronous state. Bit i stands for ModifierCodes[i].
struct ReceivedKey {
  UINT Message;
  uint16_t Vk;
  uint8_t HeldByKeyState;
  uint8_t HeldByAsyncState;
};

// A window of the test's own in the foreground that receives the keys as a
// game would. The test's thread pumps its messages.
class KeyStateWindow {
 public:
  KeyStateWindow();
  ~KeyStateWindow();
  KeyStateWindow(const KeyStateWindow&) = delete;
  KeyStateWindow& operator=(const KeyStateWindow&) = delete;

  bool TakeForeground();
  void Pump();
  void Clear() { received_.clear(); }
  const std::vector<ReceivedKey>& Received() const { return received_; }
  // Pumps until a message `message` of key `vk` has come, or the timeout.
  bool WaitFor(UINT message, uint16_t vk, DWORD timeoutMs);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  std::vector<ReceivedKey> received_;
};
