#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// One started copy of a program. The object owns the process: a copy that is
// still running when the object goes is ended, so that a failed check never
// leaves a program behind on the shared display.
class ProgramProcess {
 public:
  ProgramProcess() = default;
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  // Starts `programPath` with `folder` as its working folder. A suspended
  // start lets two copies be released at the same moment; a show command
  // (SW_...) is handed to the program as a shortcut or the shell would.
  // `arguments` follow the program's quoted path on its command line.
  bool Start(const std::string& programPath, const std::string& folder, bool suspended = false,
             int showCommand = -1, const std::string& arguments = std::string());
  void Resume();

  bool Started() const { return process_ != nullptr; }
  DWORD Id() const { return id_; }
  HANDLE Handle() const { return process_; }
  // When Start was called, in NowSeconds() time.
  double StartedAt() const { return startedAt_; }
  bool Running() const;
  // The exit code, or nothing when the process is still running at the end
  // of the wait.
  std::optional<DWORD> WaitForExit(DWORD timeoutMs) const;
  void Kill();

  // The process's visible or hidden top-level window of `className`, or
  // null.
  HWND TopLevelWindow(const char* className) const;
  // Whether the process owns any visible top-level window.
  bool HasVisibleWindow() const;
  // The process's visible top-level windows whose title is `title`.
  std::vector<HWND> VisibleWindowsTitled(const char* title) const;

 private:
  HANDLE process_ = nullptr;
  HANDLE thread_ = nullptr;
  DWORD id_ = 0;
  double startedAt_ = 0;
};

// Every top-level window of `className` on the desktop, whichever process
// owns it.
int CountTopLevelWindows(const char* className);
