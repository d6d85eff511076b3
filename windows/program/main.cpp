#include <windows.h>

#include <exception>

#include "dpi_scale.h"
#include "escaped_error.h"
#include "first_show_command.h"
#include "main_window.h"
#include "message_box_report.h"
#include "single_instance.h"
#include "win32_key_writer.h"
#include "win32_raw_input_source.h"
#include "win32_settings_file.h"

namespace {

void RunMessageLoop() {
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  // The layout scales itself with the screen's pixels per inch; without this
  // the system would stretch the finished bitmap instead.
  ::SetProcessDPIAware();

  SingleInstanceLock lock(SingleInstanceMutexName);
  const StartDecision start = DecideStart(lock, MainWindowClassName, HandOverPatienceMs);
  if (!start.RunThisCopy) {
    if (start.RunningWindow) HandOverTo(start.RunningWindow);
    return 0;
  }

  try {
    Win32SettingsFile settingsFile;
    MessageBoxReport settingsReport;
    Win32KeyWriter keyWriter;
    Win32RawInputSource rawInput;
    // heKeyforker is the name that the main window object carries in the form
    // layout.
    TheKeyforker heKeyforker(settingsFile, settingsReport, keyWriter, rawInput);
    if (heKeyforker.Create(instance, DpiScale(ScreenPixelsPerInch()))) {
      ::ShowWindow(heKeyforker.Handle(), FirstShowCommand(showCommand));
      RunMessageLoop();
    }
  } catch (const std::exception& error) {
    ReportEscapedError(nullptr, error.what());
  }
  return 0;
}
