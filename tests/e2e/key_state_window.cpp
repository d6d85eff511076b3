/*
 * Opens a visible window that logs key messages together with the Shift and Control state at the
 * moment each is handled. TakeForeground and WaitFor pump inside their wait conditions, since the
 * window belongs to the waiting thread. WindowProc finds its object through the window's user data
 * and appends to the list that WaitFor searches.
 */
#include "key_state_window.h"

#include "polling.h"

namespace {

constexpr char ClassName[] = "KfE2eKeyStateWindow";

uint8_t HeldModifiers(SHORT (WINAPI* state)(int)) {
  uint8_t held = 0;
  for (std::size_t i = 0; i < std::size(ModifierCodes); ++i) {
    // The high bit means down. With only the left Shift held, VK_SHIFT and VK_LSHIFT set bits 0
    // and 1, giving 3.
    if (state(ModifierCodes[i]) & 0x8000) held |= static_cast<uint8_t>(1u << i);
  }
  return held;
}

}  // namespace

KeyStateWindow::KeyStateWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = ClassName;
  RegisterClassA(&windowClass);
  window_ = CreateWindowA(ClassName, "receiver", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                          nullptr, windowClass.hInstance, nullptr);
  // Messages sent during CreateWindowA arrive before this pointer is set; WindowProc then finds
  // null and leaves them to DefWindowProcA.
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

KeyStateWindow::~KeyStateWindow() {
  if (window_) DestroyWindow(window_);
}

bool KeyStateWindow::TakeForeground() {
  SetForegroundWindow(window_);
  SetFocus(window_);
  return WaitUntil([this] { Pump(); return GetForegroundWindow() == window_; }, 2000);
}

void KeyStateWindow::Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

bool KeyStateWindow::WaitFor(UINT message, uint16_t vk, DWORD timeoutMs) {
  return WaitUntil(
      [&] {
        Pump();
        // Searches everything since the last Clear, so an older matching message also satisfies
        // the wait.
        for (const ReceivedKey& key : received_)
          if (key.Message == message && key.Vk == vk) return true;
        return false;
      },
      timeoutMs);
}

LRESULT CALLBACK KeyStateWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<KeyStateWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self && message >= WM_KEYDOWN && message <= WM_SYSKEYUP && message != WM_CHAR && message != WM_SYSCHAR &&
      message != WM_DEADCHAR && message != WM_SYSDEADCHAR) {
    self->received_.push_back({message, static_cast<uint16_t>(wParam), HeldModifiers(GetKeyState),
                               HeldModifiers(GetAsyncKeyState)});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
