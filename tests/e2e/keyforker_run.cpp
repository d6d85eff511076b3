/*
 * Prepares a folder holding the program and optional settings, then finds the main window and
 * waits for its labels.
 */
#include "keyforker_run.h"

#include <cstdlib>

#include "main_window_view.h"
#include "polling.h"

std::string BuiltProgramPath() {
  // A program other than the one of this build tree, for trying the tests
  // against a changed copy.
  const char* other = std::getenv("KF_E2E_PROGRAM");
  return other && *other ? other : KF_PROGRAM_PATH;
}

KeyforkerRun::KeyforkerRun(const std::optional<std::string>& settings, const std::string& programSource)
    : folder_(programSource, ProgramName) {
  // Without settings no file is written, and readiness depends on the folder alone.
  ready_ = folder_.Ready() && (!settings || folder_.WriteFile(SettingsName, *settings));
}

HWND KeyforkerRun::WaitForShownWindow(DWORD timeoutMs) {
  WaitUntil(
      [this] {
        window_ = process_.TopLevelWindow(MainWindowClass);
        return window_ && IsWindowVisible(window_);
      },
      timeoutMs);
  // Checked again because a timeout can leave window_ naming a window that exists but is still
  // hidden.
  return window_ && IsWindowVisible(window_) ? window_ : nullptr;
}

bool KeyforkerRun::WaitForLabels(const std::set<int>& visible, DWORD timeoutMs) const {
  return window_ && WaitUntil([&] { return VisibleLabels(window_) == visible; }, timeoutMs);
}
