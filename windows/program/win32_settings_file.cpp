#include "win32_settings_file.h"

#include <windows.h>

#include "file_handle.h"
#include "program_path.h"
#include "settings_path.h"

namespace {

bool IsLeadByte(unsigned char byte) {
  return ::IsDBCSLeadByte(byte) != FALSE;
}

// The ANSI file functions may refuse paths of MAX_PATH characters or more;
// the wide ones take them in the extended-length form, which the system
// reads literally and so must be fully qualified.
std::wstring OpenablePath(const std::string& path) {
  std::string prefixed = path;
  if (path.size() >= MAX_PATH && path.compare(0, 4, "\\\\?\\") != 0) {
    if (path.size() > 2 && path[1] == ':' && path[2] == '\\') {
      prefixed = "\\\\?\\" + path;
    } else if (path.compare(0, 2, "\\\\") == 0) {
      prefixed = "\\\\?\\UNC\\" + path.substr(2);
    }
  }
  const int length = ::MultiByteToWideChar(CP_ACP, 0, prefixed.data(), static_cast<int>(prefixed.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (length > 0) {
    ::MultiByteToWideChar(CP_ACP, 0, prefixed.data(), static_cast<int>(prefixed.size()), &wide[0], length);
  }
  return wide;
}

}  // namespace

std::string SettingsPathOfProgram() {
  const std::string programPath = ProgramPath();
  if (programPath.empty()) return std::string();
  return SettingsPathFor(programPath, &IsLeadByte);
}

bool Win32SettingsFile::ReadSettingsFile(std::string& contents) {
  const std::string path = path_.empty() ? SettingsPathOfProgram() : path_;
  if (path.empty()) return false;
  // Shared every way, so that an editor holding the file open for writing
  // neither stops the reading nor is stopped by it.
  FileHandle file(::CreateFileW(OpenablePath(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen()) return false;
  contents.clear();
  char chunk[4096];
  DWORD got = 0;
  while (::ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr) && got > 0) contents.append(chunk, got);
  return true;
}
