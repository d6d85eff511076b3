/*
 * Starts a program in a process of its own, waits for it or ends it, and finds its windows by
 * filtering the system's top-level windows by process ID. Start fills in the handles and the ID
 * once, and the other methods take a null process_ to mean that nothing was started. The handles
 * stay open until the destructor, so the exit code can still be read after the program has ended
 * and its ID cannot pass to another process meanwhile.
 */
#include "program_process.h"

#include <vector>

#include "main_window_view.h"
#include "polling.h"

ProgramProcess::~ProgramProcess() {
  // Kill works through the process handle, so it has to come before the handles are closed.
  Kill();
  if (thread_) CloseHandle(thread_);
  if (process_) CloseHandle(process_);
}

namespace {

// Every started program belongs to one job that ends them all when the
// driver's last handle to it goes, so that a driver that is itself ended,
// by a timeout for instance, leaves nothing running either.
HANDLE DriverJob() {
  // Created on the first call and shared by all later ones. No code closes this handle: the system
  // does so when the driver ends, and that is what ends the programs in the job.
  static const HANDLE job = [] {
    HANDLE created = CreateJobObjectA(nullptr, nullptr);
    if (created) {
      JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
      limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
      SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    return created;
  }();
  return job;
}

}  // namespace

bool ProgramProcess::Start(const std::string& programPath, const std::string& folder, bool suspended,
                           int showCommand, const std::string& arguments) {
  // One object starts one program. A second call is refused even after the first program has
  // exited, because its handles are still held.
  if (process_) return false;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // A negative value leaves the flag out, so the program is told nothing about how to show its
  // window.
  if (showCommand >= 0) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
  }
  PROCESS_INFORMATION info{};
  // The quotes keep a path with spaces together as the first argument.
  std::string commandLine = "\"" + programPath + "\"";
  if (!arguments.empty()) commandLine += " " + arguments;
  startedAt_ = NowSeconds();
  // The process is created suspended whatever the caller asked for, so that it joins the job
  // before it runs any code. Otherwise it could start a child of its own outside the job.
  if (!CreateProcessA(programPath.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                      folder.c_str(), &startup, &info))
    return false;
  process_ = info.hProcess;
  thread_ = info.hThread;
  id_ = info.dwProcessId;
  if (HANDLE job = DriverJob()) AssignProcessToJobObject(job, process_);
  if (!suspended) Resume();
  return true;
}

void ProgramProcess::Resume() {
  if (thread_) ResumeThread(thread_);
}

bool ProgramProcess::Running() const {
  // A wait of 0 ms only asks for the state: a timeout means that the process has not ended yet.
  return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> ProgramProcess::WaitForExit(DWORD timeoutMs) const {
  if (!process_ || WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return code;
}

void ProgramProcess::Kill() {
  if (!Running()) return;
  // TerminateProcess only begins the end of the process. The wait gives it up to five seconds to
  // be gone, so that its files can be deleted afterwards.
  TerminateProcess(process_, 0xDEAD);
  WaitForSingleObject(process_, 5000);
}

namespace {

struct WindowSearch {
  DWORD ProcessId;  // 0: any process
  const char* ClassName;  // null: any class
  bool VisibleOnly;
  const char* Title;  // null: any title
  std::vector<HWND> Found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<WindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // TRUE goes on to the next window, whereas FALSE would stop the whole enumeration. A window is
  // kept when it passes all the filters that are set.
  if (search.ProcessId != 0 && owner != search.ProcessId) return TRUE;
  if (search.VisibleOnly && !IsWindowVisible(window)) return TRUE;
  if (search.Title && WindowText(window) != search.Title) return TRUE;
  if (search.ClassName) {
    char name[256];
    if (!GetClassNameA(window, name, sizeof name) || lstrcmpA(name, search.ClassName) != 0) return TRUE;
  }
  search.Found.push_back(window);
  return TRUE;
}

std::vector<HWND> FindTopLevel(DWORD processId, const char* className, bool visibleOnly,
                               const char* title = nullptr) {
  WindowSearch search{processId, className, visibleOnly, title, {}};
  // EnumWindows makes its callbacks before it returns, so the pointer to the local search stays
  // valid throughout.
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

}  // namespace

HWND ProgramProcess::TopLevelWindow(const char* className) const {
  if (!process_) return nullptr;
  const std::vector<HWND> found = FindTopLevel(id_, className, false);
  // With several matches, the first one enumerated is taken.
  return found.empty() ? nullptr : found.front();
}

bool ProgramProcess::HasVisibleWindow() const {
  return process_ && !FindTopLevel(id_, nullptr, true).empty();
}

std::vector<HWND> ProgramProcess::VisibleWindowsTitled(const char* title) const {
  if (!process_) return {};
  return FindTopLevel(id_, nullptr, true, title);
}

int CountTopLevelWindows(const char* className) {
  // Process ID 0 switches the owner filter off, and hidden windows are counted too.
  return static_cast<int>(FindTopLevel(0, className, false).size());
}
