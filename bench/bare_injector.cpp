// The least a raw-input key injector can do, as the baseline for the latency
// figures of the real program: one window registered for the raw input of
// every keyboard, and one injected key per event of its key (W for Q, in the
// direction of the typed event). It reads every keyboard event, as the real
// program does, so that the two can run side by side on different keys.
// Its injections carry the same mark as the real program's, by which the
// figure driver's hook finds them and by which both skip them.
#include <windows.h>

namespace {

constexpr DWORD Mark = 0x4B46726BU;
constexpr USHORT Source = 'Q';
constexpr BYTE Target = 'W';

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INPUT) {
    RAWINPUT record;
    UINT size = sizeof record;
    if (GetRawInputData(reinterpret_cast<HRAWINPUT>(lParam), RID_INPUT, &record, &size,
                        sizeof(RAWINPUTHEADER)) != static_cast<UINT>(-1) &&
        record.header.dwType == RIM_TYPEKEYBOARD && record.data.keyboard.ExtraInformation != Mark &&
        record.data.keyboard.VKey == Source) {
      const bool up = (record.data.keyboard.Flags & RI_KEY_BREAK) != 0;
      const UINT scan = MapVirtualKeyA(Target, MAPVK_VK_TO_VSC);
      keybd_event(Target, static_cast<BYTE>(scan), up ? KEYEVENTF_KEYUP : 0, Mark);
    }
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "KfBareInjector";
  if (!RegisterClassA(&windowClass)) return 1;
  HWND window = CreateWindowA("KfBareInjector", "bare injector", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                              0, 0, 200, 60, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  RAWINPUTDEVICE device{1, 6, RIDEV_INPUTSINK, window};
  RegisterRawInputDevices(&device, 1, sizeof device);
  // Shown and activated like the real program's window: Wine hands raw
  // input to no one while no window is in the foreground.
  ShowWindow(window, SW_SHOW);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}
