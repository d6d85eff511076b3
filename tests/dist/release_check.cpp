// Starts the program of an unpacked release archive the way a player does
// and checks that it runs on the settings shipped beside it: no error box,
// the prompt for player 1, the prompt for player 2 (the sample asks for
// player 2's keyboard), the closing line, and player 1's first key sent as
// the sample's first player-1 entry says. Closes the program and expects
// exit code 0. Before that, the settings editor beside it opens the same
// settings: its window shows player 1's first entry with its codes, and it
// closes with exit code 0.
// Usage: release_check <folder of keyforker.exe and keyforker.ini>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "injection_signature.h"
#include "key_event_recorder.h"
#include "key_typist.h"
#include "main_window_view.h"
#include "polling.h"
#include "program_process.h"

namespace {

constexpr DWORD StepTimeoutMs = 15000;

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

// Fails at once when an error box is up: the sample must read cleanly.
bool WaitForLabels(const ProgramProcess& program, const std::set<int>& expected, const char* phase) {
  std::set<int> seen;
  std::string failure;
  const bool reached = WaitUntil(
      [&] {
        const std::vector<HWND> boxes = program.VisibleWindowsTitled("Error");
        if (!boxes.empty()) {
          failure = "an error box is up:";
          for (const std::string& text : StaticTexts(boxes.front())) failure += " \"" + text + "\"";
          return true;
        }
        if (!program.Running()) {
          failure = std::string("the program ended while waiting for ") + phase;
          return true;
        }
        HWND window = program.TopLevelWindow("TheKeyforker");
        if (!window || !IsWindowVisible(window)) return false;
        seen = VisibleLabels(window);
        return seen == expected;
      },
      StepTimeoutMs, 20);
  if (!failure.empty()) return Fail(failure);
  if (!reached) return Fail(std::string("no ") + phase + "; labels " + DescribeLabels(seen));
  std::printf("ok: %s, labels %s\n", phase, DescribeLabels(seen).c_str());
  return true;
}

bool CloseAndExpectExitCode0(const ProgramProcess& program) {
  PostMessageA(program.TopLevelWindow("TheKeyforker"), WM_CLOSE, 0, 0);
  const std::optional<DWORD> code = program.WaitForExit(StepTimeoutMs);
  if (!code) return Fail("the program did not end after its window was closed");
  if (*code != 0) return Fail("exit code " + std::to_string(*code));
  std::printf("ok: closed, exit code 0\n");
  return true;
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

// A press and then a release of `vk`, both injected by the program.
bool SentPressAndRelease(const std::vector<HookedKey>& injected, WORD vk) {
  bool down = false;
  for (const HookedKey& key : injected) {
    if (key.Vk != vk) continue;
    if (!(key.Flags & HookUp)) down = true;
    else if (down) return true;
  }
  return false;
}

// The first line of the editor's list of player 1, read from outside.
std::wstring FirstLineOfPlayer1(HWND editor) {
  constexpr int Player1List = 202;
  HWND list = GetDlgItem(editor, Player1List);
  if (!list || SendMessageW(list, LB_GETCOUNT, 0, 0) <= 0) return std::wstring();
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, 0, 0);
  if (length <= 0) return std::wstring();
  // Room for what the system may copy across processes (Wine: 512
  // characters), whatever the line's length.
  std::wstring line(std::max<std::size_t>(static_cast<std::size_t>(length) + 1, 1024), L'\0');
  const LRESULT got = SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(&line[0]));
  line.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return line;
}

bool CheckEditor(const std::string& folder, WORD source, WORD target) {
  ProgramProcess editor;
  if (!editor.Start(folder + "\\keyforker-settings.exe", folder))
    return Fail("cannot start " + folder + "\\keyforker-settings.exe");
  wchar_t codes[64];
  swprintf(codes, 64, L"(%u, 0x%02X) -> ", unsigned{source}, unsigned{source});
  std::wstring expected = codes;
  swprintf(codes, 64, L"(%u, 0x%02X)", unsigned{target}, unsigned{target});
  const std::wstring sent = codes;
  std::wstring line;
  const bool shown = WaitUntil(
      [&] {
        HWND window = editor.TopLevelWindow("KeyforkerSettingsEditor");
        if (!window || !IsWindowVisible(window)) return false;
        line = FirstLineOfPlayer1(window);
        return line.find(expected) != std::wstring::npos && line.find(sent) != std::wstring::npos;
      },
      StepTimeoutMs, 20);
  if (!shown) {
    std::printf("FAILED: the settings editor does not show player 1's first entry: \"%ls\"\n", line.c_str());
    return false;
  }
  std::printf("ok: the settings editor shows \"%ls\"\n", line.c_str());
  PostMessageA(editor.TopLevelWindow("KeyforkerSettingsEditor"), WM_CLOSE, 0, 0);
  const std::optional<DWORD> code = editor.WaitForExit(StepTimeoutMs);
  if (!code) return Fail("the settings editor did not end after its window was closed");
  if (*code != 0) return Fail("settings editor exit code " + std::to_string(*code));
  std::printf("ok: the settings editor closed, exit code 0\n");
  return true;
}

bool Check(const std::string& folder) {
  WORD source = 0, target = 0;
  if (!FirstPlayer1Entry(folder + "\\keyforker.ini", source, target))
    return Fail("no entry in [player1] of " + folder + "\\keyforker.ini");
  if (!CheckEditor(folder, source, target)) return false;
  if (FindWindowA("TheKeyforker", nullptr)) return Fail("another copy of the program is running");

  KeyEventRecorder recorder;
  if (!recorder.Hooked()) return Fail("cannot watch the keyboard");
  ProgramProcess program;
  if (!program.Start(folder + "\\keyforker.exe", folder)) return Fail("cannot start " + folder + "\\keyforker.exe");
  if (!WaitForLabels(program, {text1a, text1b}, "prompt for player 1")) return false;
  TypeKey(VK_RETURN);
  if (!WaitForLabels(program, {text2a, text2b}, "prompt for player 2")) return false;
  TypeKey(VK_RETURN);
  if (!WaitForLabels(program, {text3}, "closing line")) return false;

  // Wine reports every keyboard as one device, which both players now
  // hold; its keys go through player 1's table.
  TypeKey(source);
  const bool sent = recorder.WaitFor(
      [&](const std::vector<HookedKey>& events) {
        std::vector<HookedKey> injected;
        for (const HookedKey& key : events)
          if (key.Extra == InjectedKeySignature) injected.push_back(key);
        return SentPressAndRelease(injected, target);
      },
      StepTimeoutMs);
  if (!sent)
    return Fail("key " + std::to_string(source) + " did not make the program send " + std::to_string(target));
  std::printf("ok: key %u sent %u as the settings say\n", source, target);
  // No error box may have come up in the meantime either.
  if (!WaitForLabels(program, {text3}, "closing line")) return false;
  return CloseAndExpectExitCode0(program);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("usage: release_check <folder of keyforker.exe>\n");
    return 2;
  }
  return Check(WindowsPathOf(argv[1])) ? 0 : 1;
}
