#pragma once

#include <windows.h>

#include "polling.h"

// A plain window of the test's own that takes the foreground from the
// program: for a second copy's hand-over to take it back, and to type keys
// while another program has the focus.
class ForegroundHolder {
 public:
  explicit ForegroundHolder(const char* className = "KfE2eForegroundHolder") {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    window_ = CreateWindowA(className, "holder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                            nullptr, windowClass.hInstance, nullptr);
  }
  ~ForegroundHolder() {
    if (window_) DestroyWindow(window_);
  }
  ForegroundHolder(const ForegroundHolder&) = delete;
  ForegroundHolder& operator=(const ForegroundHolder&) = delete;

  bool TakeForeground() {
    SetForegroundWindow(window_);
    return WaitUntil([this] { Pump(); return GetForegroundWindow() == window_; }, 2000);
  }
  HWND Window() const { return window_; }
  void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }

 private:
  HWND window_ = nullptr;
};
