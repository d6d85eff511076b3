#include "main_window.h"

#include <iterator>
#include <string>

#include "load_settings.h"
#include "raw_input_read.h"
#include "raw_input_record.h"

namespace {

constexpr UINT_PTR Timer1Id = 1;
constexpr int StoredLeft = 262;
constexpr int StoredTop = 107;

}  // namespace

TheKeyforker::TheKeyforker(SettingsFile& settingsFile, SettingsReport& settingsReport, KeyWriter& keyWriter,
                           RawInputSource& rawInput)
    : sink_(keyWriter),
      router_(labels_, sink_),
      settingsFile_(settingsFile),
      settingsReport_(settingsReport),
      rawInput_(rawInput) {}

TheKeyforker::~TheKeyforker() { Destroy(); }

bool TheKeyforker::Create(HINSTANCE instance, const DpiScale& scale, const wchar_t* className) {
  RECT frame{0, 0, scale(MainClientWidth), scale(MainClientHeight)};
  ::AdjustWindowRectEx(&frame, MainWindowStyle, FALSE, 0);
  ::OffsetRect(&frame, scale(StoredLeft) - frame.left, scale(StoredTop) - frame.top);
  const std::wstring caption(std::begin(WindowCaption), std::end(WindowCaption) - 1);
  if (!CreateTopLevel(instance, className, caption.c_str(), MainWindowStyle, 0, frame)) return false;
  if (!labels_.Create(Handle(), instance, scale)) return false;
  // Centred while still hidden, so that the position is the window's normal
  // one however it is first shown: a start minimised or maximised shows it
  // with no WM_SHOWWINDOW, and its first restore puts it here.
  CentreOnPrimaryScreen();
  FormCreate();
  return true;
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
      ::KillTimer(Handle(), Timer1Id);
      UnregisterRawKeyboard();
      ::PostQuitMessage(0);
      return 0;
  }
  return DefaultHandling(message, wParam, lParam);
}

void TheKeyforker::FormCreate() {
  // May report refused key codes and ask for the end; registration follows
  // all the same, and the message loop then ends the program.
  router_.Use(LoadSettings(settingsFile_, settingsReport_).Routing);
  RegisterRawKeyboard();
}

void TheKeyforker::FormShow() {
  ::SetTimer(Handle(), Timer1Id, Timer1Interval, nullptr);
}

void TheKeyforker::Timer1Timer() {
  ::KillTimer(Handle(), Timer1Id);
  router_.Arm();
}

void TheKeyforker::WMInput(LPARAM lParam) {
  uint8_t record[RawInputRecordSize] = {};
  if (!ReadRawInputRecord(rawInput_, lParam, record)) return;
  KeyEvent event{};
  if (DecodeRawInputRecord(record, event) != RawInputDecision::Route) return;
  router_.Route(event);
}

void TheKeyforker::CentreOnPrimaryScreen() {
  RECT frame{};
  ::GetWindowRect(Handle(), &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  int left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  ::SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TheKeyforker::OnVisibilityChanged() {
  // A window shown minimised has not been seen yet: the prompts start when
  // it is first restored, and minimising and restoring later is no new
  // showing. Only hiding it makes the next showing count again.
  if (!::IsWindowVisible(Handle())) {
    shownSinceHidden_ = false;
  } else if (!::IsIconic(Handle()) && !shownSinceHidden_) {
    shownSinceHidden_ = true;
    FormShow();
  }
}
