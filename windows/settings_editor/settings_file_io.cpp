#include "settings_file_io.h"

#include <windows.h>

#include "file_handle.h"
#include "settings_file_limit.h"
#include "system_error_text.h"

namespace {

// A temporary file made for one save, removed unless it was moved into
// place.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!path_.empty()) ::DeleteFileW(path_.c_str());
  }
  // Makes an empty file of a name of its own in `folder`.
  bool Create(const std::wstring& folder) {
    wchar_t name[MAX_PATH] = {};
    if (::GetTempFileNameW(folder.c_str(), L"kfs", 0, name) == 0) return false;
    path_ = name;
    return true;
  }
  const std::wstring& Path() const { return path_; }
  void Release() { path_.clear(); }

 private:
  std::wstring path_;
};

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  if (slash == 0 || (slash == 2 && path[1] == L':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

std::wstring Because(const std::wstring& what, DWORD error) {
  return what + L": " + SystemErrorText(error);
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(bytes.size() - done < 65536 ? bytes.size() - done : 65536);
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) return false;
    if (written == 0) {
      ::SetLastError(ERROR_DISK_FULL);
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace

std::wstring BackupPathOf(const std::wstring& path) {
  return path + L".bak";
}

ReadOutcome ReadSettingsBytes(const std::wstring& path, std::string& bytes) {
  bytes.clear();
  FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen()) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {ReadResult::Missing, {}};
    return {ReadResult::Failed, SystemErrorText(error)};
  }
  // A device or a pipe named as the settings file (CON, NUL, \\.\pipe\...)
  // could keep a read waiting for ever; only a file on a disk is read, and
  // only as large as a settings file may be.
  if (::GetFileType(file.Get()) != FILE_TYPE_DISK) {
    return {ReadResult::Failed, L"It is a device or a pipe, not a settings file."};
  }
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(file.Get(), &size) && static_cast<unsigned long long>(size.QuadPart) > SettingsFileByteLimit) {
    return {ReadResult::Failed, L"It is larger than 1 MiB, far more than a settings file."};
  }
  char chunk[4096];
  while (bytes.size() <= SettingsFileByteLimit) {
    DWORD got = 0;
    if (!::ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr)) {
      return {ReadResult::Failed, SystemErrorText(::GetLastError())};
    }
    if (got == 0) return {ReadResult::Read, {}};
    bytes.append(chunk, got);
  }
  // It grew while it was read.
  bytes.clear();
  return {ReadResult::Failed, L"It is larger than 1 MiB, far more than a settings file."};
}

SaveOutcome SaveSettingsBytes(const std::wstring& path, const std::string& bytes) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {false, L"A folder has this name."};
  // Windows refuses to replace a read-only file, but not every system that
  // runs the editor does; the player's wish is the same on all of them.
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) {
    return {false, L"The file is read-only. Clear its read-only mark (Properties) or save it elsewhere."};
  }

  const std::wstring folder = FolderOf(path);
  TemporaryFile temporary;
  if (!temporary.Create(folder)) return {false, Because(L"Cannot write in the folder " + folder, ::GetLastError())};
  {
    FileHandle file(::CreateFileW(temporary.Path().c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) return {false, Because(L"Cannot write the new file", ::GetLastError())};
    // Everything on the disk before the old file is replaced: a full disk
    // shows here, not after the move.
    if (!WriteAll(file.Get(), bytes) || !::FlushFileBuffers(file.Get()) || !file.Close()) {
      return {false, Because(L"Cannot write the new file", ::GetLastError())};
    }
  }
  if (exists) {
    const std::wstring backup = BackupPathOf(path);
    if (!::CopyFileW(path.c_str(), backup.c_str(), FALSE)) {
      return {false, Because(L"Cannot keep the old file as " + backup, ::GetLastError())};
    }
  }
  if (!::MoveFileExW(temporary.Path().c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return {false, Because(L"Cannot put the new file in place", ::GetLastError())};
  }
  temporary.Release();
  return {true, {}};
}
