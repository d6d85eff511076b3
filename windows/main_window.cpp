#include "main_window.h"

#include <cstddef>
#include <exception>

#include "escaped_error.h"
#include "key_maps.h"
#include "load_settings.h"
#include "raw_input_record.h"
#include "raw_input_source.h"
#include "route_raw_key_event.h"

// The record is decoded from fixed offsets of the 32-bit layout; hold them
// against the system's own declarations.
static_assert(sizeof(RAWINPUT) == RawInputRecordSize, "one record fits the read buffer");
static_assert(sizeof(RAWINPUTHEADER) == RawInputHeaderSize, "header size");
static_assert(offsetof(RAWINPUT, header.dwType) == 0, "dwType");
static_assert(offsetof(RAWINPUT, header.hDevice) == 8, "hDevice");
static_assert(offsetof(RAWINPUT, data.keyboard.MakeCode) == 16, "MakeCode");
static_assert(offsetof(RAWINPUT, data.keyboard.Flags) == 18, "Flags");
static_assert(offsetof(RAWINPUT, data.keyboard.VKey) == 22, "VKey");
static_assert(offsetof(RAWINPUT, data.keyboard.Message) == 24, "Message");
static_assert(offsetof(RAWINPUT, data.keyboard.ExtraInformation) == 28, "ExtraInformation");
static_assert(sizeof(RAWINPUTDEVICE) == 12, "registration record size");

namespace {

constexpr UINT_PTR Timer1Id = 1;
constexpr int StoredLeft = 262;
constexpr int StoredTop = 107;

bool RegisterWindowClass(HINSTANCE instance, WNDPROC windowProc, const char* className) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  // Shared icons and cursor: the system owns them.
  windowClass.hIcon = ::LoadIconA(instance, "MAINICON");
  windowClass.hIconSm = static_cast<HICON>(::LoadImageA(instance, "MAINICON", IMAGE_ICON,
                                                        ::GetSystemMetrics(SM_CXSMICON),
                                                        ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  windowClass.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = className;
  return ::RegisterClassExA(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

TheKeyforker::TheKeyforker(SettingsFile& settingsFile, SettingsReport& settingsReport, KeyOutput& keyOutput,
                           RawInputSource& rawInput)
    : translator_(keyOutput), settingsFile_(settingsFile), settingsReport_(settingsReport), rawInput_(rawInput) {}

TheKeyforker::~TheKeyforker() {
  if (hwnd_) ::DestroyWindow(hwnd_);
}

bool TheKeyforker::Create(HINSTANCE instance, const DpiScale& scale, const char* className) {
  if (!RegisterWindowClass(instance, &TheKeyforker::WindowProc, className)) return false;
  RECT frame{0, 0, scale(MainClientWidth), scale(MainClientHeight)};
  ::AdjustWindowRectEx(&frame, MainWindowStyle, FALSE, 0);
  HWND hwnd = ::CreateWindowExA(0, className, MainWindowCaption, MainWindowStyle, scale(StoredLeft),
                                scale(StoredTop), frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, instance, this);
  if (!hwnd) return false;
  if (!labels_.Create(hwnd, instance, scale)) return false;
  // Centred while still hidden, so that the position is the window's normal
  // one however it is first shown: a start minimised or maximised shows it
  // with no WM_SHOWWINDOW, and its first restore puts it here.
  CentreOnPrimaryScreen();
  FormCreate();
  return true;
}

LRESULT CALLBACK TheKeyforker::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TheKeyforker*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TheKeyforker*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return ::DefWindowProcA(hwnd, message, wParam, lParam);
  // An error escaping a handler is reported here, one message at a time,
  // and the message loop goes on.
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (const std::exception& error) {
    ReportEscapedError(hwnd, error.what());
  } catch (...) {
    ReportEscapedError(hwnd, UnknownEscapedError);
  }
  return 0;
}

LRESULT TheKeyforker::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INPUT:
      WMInput(lParam);
      return 0;
    case WM_TIMER:
      if (wParam == Timer1Id) {
        Timer1Timer();
        return 0;
      }
      break;
    case WM_WINDOWPOSCHANGED:
      OnVisibilityChanged();
      break;
    case WM_DESTROY:
      ::KillTimer(hwnd_, Timer1Id);
      UnregisterRawKeyboard();
      ::PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      HWND hwnd = hwnd_;
      ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      return ::DefWindowProcA(hwnd, message, wParam, lParam);
    }
  }
  return ::DefWindowProcA(hwnd_, message, wParam, lParam);
}

void TheKeyforker::FormCreate() {
  state_.Player1Keyboard = 0;
  state_.Player2Keyboard = 0;
  state_.AskPlayer2 = false;
  state_.InputArmed = false;
  ClearKeyMaps();
  // May report refused key codes and ask for the end; registration follows
  // all the same, and the message loop then ends the program.
  LoadSettings();
  RegisterRawKeyboard();
}

void TheKeyforker::FormShow() {
  ::SetTimer(hwnd_, Timer1Id, Timer1Interval, nullptr);
}

void TheKeyforker::Timer1Timer() {
  ::KillTimer(hwnd_, Timer1Id);
  labels_.HideLabel(PromptLabel::text0);
  labels_.ShowLabel(PromptLabel::text1a);
  labels_.ShowLabel(PromptLabel::text1b);
  state_.InputArmed = true;
}

void TheKeyforker::WMInput(LPARAM lParam) {
  uint8_t record[RawInputRecordSize] = {};
  UINT size = sizeof record;
  // One read into room for one record: a keyboard record always fits, and
  // anything larger is no keyboard.
  if (rawInput_.GetRawInputData(reinterpret_cast<HRAWINPUT>(lParam), RID_INPUT, record, &size,
                                RawInputHeaderSize) == static_cast<UINT>(-1)) {
    return;
  }
  RawKeyEvent event{};
  if (DecodeRawInputRecord(record, event) != RawInputDecision::Route) return;
  RouteRawKeyEvent(state_, event, labels_, translator_);
}

void TheKeyforker::LoadSettings() {
  ::LoadSettings(settingsFile_, state_, settingsReport_);
}

void TheKeyforker::RegisterRawKeyboard() {
  RAWINPUTDEVICE keyboard{};
  keyboard.usUsagePage = 1;  // generic desktop controls
  keyboard.usUsage = 6;      // keyboard
  keyboard.dwFlags = RIDEV_INPUTSINK;
  keyboard.hwndTarget = hwnd_;
  ::RegisterRawInputDevices(&keyboard, 1, sizeof keyboard);
}

void TheKeyforker::UnregisterRawKeyboard() {
  // The registration names this window as its target; it ends with it.
  RAWINPUTDEVICE keyboard{};
  keyboard.usUsagePage = 1;
  keyboard.usUsage = 6;
  keyboard.dwFlags = RIDEV_REMOVE;
  keyboard.hwndTarget = nullptr;
  ::RegisterRawInputDevices(&keyboard, 1, sizeof keyboard);
}

void TheKeyforker::CentreOnPrimaryScreen() {
  RECT frame{};
  ::GetWindowRect(hwnd_, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  int left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  ::SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TheKeyforker::OnVisibilityChanged() {
  // A window shown minimised has not been seen yet: the prompts start when
  // it is first restored, and minimising and restoring later is no new
  // showing. Only hiding it makes the next showing count again.
  if (!::IsWindowVisible(hwnd_)) {
    shownSinceHidden_ = false;
  } else if (!::IsIconic(hwnd_) && !shownSinceHidden_) {
    shownSinceHidden_ = true;
    FormShow();
  }
}
