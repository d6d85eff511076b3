#include <windows.h>
#include <shellapi.h>

#include <exception>
#include <string>
#include <vector>

#include "dpi_scale.h"
#include "escaped_error.h"
#include "file_to_open.h"
#include "program_path.h"
#include "settings_editor_window.h"
#include "win32_raw_input_source.h"

namespace {

std::vector<std::wstring> Arguments() {
  std::vector<std::wstring> arguments;
  int count = 0;
  LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!words) return arguments;
  for (int i = 1; i < count; ++i) arguments.emplace_back(words[i]);
  ::LocalFree(words);
  return arguments;
}

// A name given on the command line is taken from the folder the editor was
// started in; saving needs the folder it lies in.
std::wstring FullPathOf(const std::wstring& path) {
  const DWORD length = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (length == 0) return path;
  std::wstring full(length, L'\0');
  const DWORD written = ::GetFullPathNameW(path.c_str(), length, &full[0], nullptr);
  if (written == 0 || written >= length) return path;
  full.resize(written);
  return full;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  // The layout scales itself with the screen's pixels per inch; without this
  // the system would stretch the finished bitmap instead.
  ::SetProcessDPIAware();
  try {
    Win32RawInputSource rawInput;
    SettingsEditorWindow editor(rawInput);
    if (!editor.Create(instance, DpiScale(ScreenPixelsPerInch()))) return 1;
    editor.Open(FullPathOf(FileToOpen(Arguments(), WideProgramPath())));
    ::ShowWindow(editor.Handle(), showCommand);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (editor.PreTranslateMessage(message)) continue;
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  } catch (const std::exception& error) {
    ReportEscapedError(nullptr, error.what());
  }
  return 0;
}
