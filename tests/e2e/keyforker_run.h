#pragma once

#include <windows.h>

#include <optional>
#include <set>
#include <string>

#include "polling.h"
#include "program_folder.h"
#include "program_process.h"

constexpr char MainWindowClass[] = "TheKeyforker";
constexpr char ProgramName[] = "keyforker.exe";
constexpr char SettingsName[] = "keyforker.ini";
constexpr uint16_t VkReturn = 0x0D;

// Where the build put the program under test, unless KF_E2E_PROGRAM names
// another copy.
std::string BuiltProgramPath();

// One run of the program from a folder of its own, beside the given settings
// file or none. The program is ended, if still running, and the folder
// removed when the object goes.
class KeyforkerRun {
 public:
  explicit KeyforkerRun(const std::optional<std::string>& settings,
                        const std::string& programSource = BuiltProgramPath());

  bool Ready() const { return ready_; }
  bool Start(bool suspended = false, int showCommand = -1) {
    return process_.Start(folder_.ProgramPath(), folder_.Path(), suspended, showCommand);
  }
  // The main window, once it exists and is shown; null at the timeout.
  HWND WaitForShownWindow(DWORD timeoutMs = ProgramStartWaitMs);
  HWND Window() const { return window_; }
  // Waits until exactly these labels are visible.
  bool WaitForLabels(const std::set<int>& visible, DWORD timeoutMs = 5000) const;

  ProgramFolder& Folder() { return folder_; }
  ProgramProcess& Process() { return process_; }
  std::string SettingsPath() const { return folder_.FilePath(SettingsName); }

 private:
  ProgramFolder folder_;
  ProgramProcess process_;  // declared after the folder: ended before it is removed
  HWND window_ = nullptr;
  bool ready_ = false;
};
