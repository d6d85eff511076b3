// Starts the program of an unpacked release archive the way a player does
// and checks that it runs on the settings shipped beside it: no error box,
// the prompt for player 1, the prompt for player 2 (the sample asks for
// player 2's keyboard), the closing line, and player 1's first key sent as
// the sample's first player-1 entry says. Closes the program and expects
// exit code 0.
// Usage: release_check <folder of keyforker.exe and keyforker.ini>
#include <windows.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr ULONG_PTR ProgramMark = 0x4B46726B;  // on every key the program injects
constexpr DWORD StepTimeoutMs = 15000;

enum LabelId { text0 = 100, text1a, text1b, text2a, text2b, text3 };

std::string WindowsPathOf(std::string path) {
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

bool Fail(const std::string& what) {
  std::printf("FAILED: %s\n", what.c_str());
  return false;
}

// --- What the program injects, seen by a low-level hook ---------------------

struct InjectedKey {
  DWORD Vk;
  bool Up;
};

std::mutex injectedLock;
std::vector<InjectedKey> injected;

LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (key->dwExtraInfo == ProgramMark) {
      std::lock_guard<std::mutex> hold(injectedLock);
      injected.push_back({key->vkCode, (key->flags & LLKHF_UP) != 0});
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The hook is called through the message queue of the thread that set it,
// so it gets a thread that does nothing but pump.
class HookThread {
 public:
  HookThread() {
    thread_ = std::thread([this] {
      MSG msg;
      PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue must exist before the id is used
      HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, KeyboardHook, GetModuleHandleA(nullptr), 0);
      {
        std::lock_guard<std::mutex> hold(lock_);
        threadId_ = GetCurrentThreadId();
        hooked_ = hook != nullptr;
        started_ = true;
      }
      ready_.notify_all();
      while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
      if (hook) UnhookWindowsHookEx(hook);
    });
    std::unique_lock<std::mutex> hold(lock_);
    ready_.wait(hold, [this] { return started_; });
  }
  ~HookThread() {
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  bool Hooked() const { return hooked_; }

 private:
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable ready_;
  DWORD threadId_ = 0;
  bool started_ = false;
  bool hooked_ = false;
};

// --- The program under test -------------------------------------------------

struct WindowSearch {
  DWORD ProcessId;
  const char* ClassName;
  const char* Caption;
  HWND Found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->ProcessId) return TRUE;
  char text[256] = {};
  if (search->ClassName) {
    GetClassNameA(window, text, sizeof text);
    if (std::string(text) != search->ClassName) return TRUE;
  }
  if (search->Caption) {
    GetWindowTextA(window, text, sizeof text);
    if (std::string(text) != search->Caption) return TRUE;
  }
  search->Found = window;
  return FALSE;
}

HWND TopLevelWindowOf(DWORD processId, const char* className, const char* caption) {
  WindowSearch search{processId, className, caption, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

BOOL CALLBACK CollectText(HWND child, LPARAM param) {
  char text[512] = {};
  GetClassNameA(child, text, sizeof text);
  if (std::string(text) == "Static") {
    GetWindowTextA(child, text, sizeof text);
    if (text[0]) *reinterpret_cast<std::string*>(param) += std::string(" \"") + text + "\"";
  }
  return TRUE;
}

std::set<int> VisibleLabels(HWND window) {
  std::set<int> visible;
  for (int id = text0; id <= text3; ++id) {
    HWND label = GetDlgItem(window, id);
    if (label && (GetWindowLongA(label, GWL_STYLE) & WS_VISIBLE)) visible.insert(id);
  }
  return visible;
}

std::string Describe(const std::set<int>& labels) {
  static const char* const names[] = {"text0", "text1a", "text1b", "text2a", "text2b", "text3"};
  std::string text = "{";
  for (int id : labels) text += std::string(text.size() > 1 ? ", " : "") + names[id - text0];
  return text + "}";
}

class Program {
 public:
  ~Program() {
    if (process_.hProcess) {
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
  }

  bool Start(const std::string& folder) {
    std::string commandLine = "\"" + folder + "\\keyforker.exe\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    return CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                          folder.c_str(), &startup, &process_) != 0;
  }

  // Fails at once when an error box is up: the sample must read cleanly.
  bool WaitForLabels(const std::set<int>& expected, const char* phase) {
    const ULONGLONG deadline = GetTickCount64() + StepTimeoutMs;
    std::set<int> seen;
    for (;;) {
      if (HWND box = TopLevelWindowOf(process_.dwProcessId, nullptr, "Error")) {
        std::string text;
        EnumChildWindows(box, CollectText, reinterpret_cast<LPARAM>(&text));
        return Fail(std::string("an error box is up:") + text);
      }
      if (WaitForSingleObject(process_.hProcess, 0) != WAIT_TIMEOUT)
        return Fail(std::string("the program ended while waiting for ") + phase);
      window_ = TopLevelWindowOf(process_.dwProcessId, "TheKeyforker", nullptr);
      if (window_ && IsWindowVisible(window_)) {
        seen = VisibleLabels(window_);
        if (seen == expected) {
          std::printf("ok: %s, labels %s\n", phase, Describe(seen).c_str());
          return true;
        }
      }
      if (GetTickCount64() > deadline)
        return Fail(std::string("no ") + phase + "; labels " + Describe(seen));
      Sleep(20);
    }
  }

  bool CloseAndExpectExitCode0() {
    PostMessageA(window_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, StepTimeoutMs) != WAIT_OBJECT_0)
      return Fail("the program did not end after its window was closed");
    DWORD code = 1;
    GetExitCodeProcess(process_.hProcess, &code);
    if (code != 0) return Fail("exit code " + std::to_string(code));
    std::printf("ok: closed, exit code 0\n");
    return true;
  }

 private:
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

void Type(WORD vk, bool up) {
  keybd_event(static_cast<BYTE>(vk), static_cast<BYTE>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)),
              up ? KEYEVENTF_KEYUP : 0, 0);
}

// The first entry of [player1] of the settings file: the key pressed and
// the key that the program must send for it.
bool FirstPlayer1Entry(const std::string& settingsPath, WORD& source, WORD& target) {
  std::ifstream file(settingsPath);
  std::string line;
  bool inPlayer1 = false;
  while (std::getline(file, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      inPlayer1 = line == "[player1]";
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inPlayer1 || equals == std::string::npos) continue;
    source = static_cast<WORD>(std::strtoul(line.substr(0, equals).c_str(), nullptr, 0));
    target = static_cast<WORD>(std::strtoul(line.substr(equals + 1).c_str(), nullptr, 0));
    return source != 0 && target != 0;
  }
  return false;
}

bool WaitForInjected(WORD vk) {
  const ULONGLONG deadline = GetTickCount64() + StepTimeoutMs;
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(injectedLock);
      bool down = false;
      for (const InjectedKey& key : injected) {
        if (key.Vk != vk) continue;
        if (!key.Up) down = true;
        else if (down) return true;
      }
    }
    if (GetTickCount64() > deadline) return false;
    Sleep(20);
  }
}

bool Check(const std::string& folder) {
  WORD source = 0, target = 0;
  if (!FirstPlayer1Entry(folder + "\\keyforker.ini", source, target))
    return Fail("no entry in [player1] of " + folder + "\\keyforker.ini");
  if (FindWindowA("TheKeyforker", nullptr)) return Fail("another copy of the program is running");

  HookThread hook;
  if (!hook.Hooked()) return Fail("cannot watch the keyboard");
  Program program;
  if (!program.Start(folder)) return Fail("cannot start " + folder + "\\keyforker.exe");
  if (!program.WaitForLabels({text1a, text1b}, "prompt for player 1")) return false;
  Type(VK_RETURN, false);
  Type(VK_RETURN, true);
  if (!program.WaitForLabels({text2a, text2b}, "prompt for player 2")) return false;
  Type(VK_RETURN, false);
  Type(VK_RETURN, true);
  if (!program.WaitForLabels({text3}, "closing line")) return false;

  // Wine reports every keyboard as one device, which both players now
  // hold; its keys go through player 1's table.
  Type(source, false);
  Type(source, true);
  if (!WaitForInjected(target))
    return Fail("key " + std::to_string(source) + " did not make the program send " + std::to_string(target));
  std::printf("ok: key %u sent %u as the settings say\n", source, target);
  // No error box may have come up in the meantime either.
  if (!program.WaitForLabels({text3}, "closing line")) return false;
  return program.CloseAndExpectExitCode0();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("usage: release_check <folder of keyforker.exe>\n");
    return 2;
  }
  return Check(WindowsPathOf(argv[1])) ? 0 : 1;
}
