// The least a Windows program with a window can do, as the baseline for the
// start-up figure of the real program: it registers a class, shows one
// window and runs its message loop until the window is closed. Measured in
// the same run, it takes Wine's own start out of the program's figure.
#include <windows.h>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "KfBareWindow";
  if (!RegisterClassA(&windowClass)) return 1;
  HWND window = CreateWindowA("KfBareWindow", "bare window", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, 200,
                              60, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, showCommand);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}
