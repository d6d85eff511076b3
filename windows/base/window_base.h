#pragma once

#include <windows.h>

// What the program's window and the settings editor's share: the window
// class, the way from the system's window procedure to the object, the
// guard that keeps errors from unwinding through the system's frames, and
// the registration for raw keyboard input. The derived window handles its
// messages and destroys its window in its own destructor (Destroy), while
// its handlers can still run.
class WindowBase {
 public:
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;

  HWND Handle() const { return hwnd_; }

 protected:
  WindowBase() = default;
  ~WindowBase() = default;

  // Registers the class (the program's icon, the arrow cursor, the dialog
  // face colour), unless it exists, and makes the top-level window, hidden,
  // with `frame` in screen coordinates.
  bool CreateTopLevel(HINSTANCE instance, const wchar_t* className, const wchar_t* caption, DWORD style,
                      DWORD exStyle, const RECT& frame);
  void Destroy();

  // Every message but WM_NCCREATE and WM_NCDESTROY; what it does not handle
  // goes to DefaultHandling.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

  // Keys count from every keyboard, also while another window has the
  // focus. The registration names this window as its target and must end
  // with it.
  void RegisterRawKeyboard();
  void UnregisterRawKeyboard();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
};
