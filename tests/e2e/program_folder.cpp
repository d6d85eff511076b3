/*
 * Sets up a throwaway folder with a copy of a program, reads and writes files in it, and clears it
 * away again. The constructor throws nothing of its own on failure but stops at the first step
 * that fails, so ready_ is true only after the copy succeeded and callers check Ready() before
 * going on. The later methods build their paths from path_, and an empty path_ tells the
 * destructor that there is nothing to remove.
 */
#include "program_folder.h"

#include <algorithm>
#include <atomic>

#include "polling.h"

std::string WindowsPathOf(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  // "/opt/kf/a.exe" becomes "Z:\opt\kf\a.exe".
  std::string result = "Z:" + path;
  std::replace(result.begin(), result.end(), '/', '\\');
  return result;
}

ProgramFolder::ProgramFolder(const std::string& programSource, const std::string& programName) {
  static std::atomic<unsigned> serial{0};
  char temp[MAX_PATH];
  const DWORD length = GetTempPathA(MAX_PATH, temp);
  // When the buffer is too small GetTempPathA returns the size it needs, so a length of MAX_PATH
  // or more means that temp holds no path.
  if (length == 0 || length >= MAX_PATH) return;
  std::string base(temp, length);
  if (base.back() != '\\') base += '\\';
  // The process ID separates drivers running side by side, the serial number separates folders of
  // one driver, and the tick count guards against a leftover folder of an earlier process with the
  // same ID.
  path_ = base + "kf-e2e-" + std::to_string(GetCurrentProcessId()) + "-" +
          std::to_string(serial++) + "-" + std::to_string(GetTickCount());
  if (!CreateDirectoryA(path_.c_str(), nullptr)) return;
  programPath_ = FilePath(programName);
  ready_ = CopyFileA(WindowsPathOf(programSource).c_str(), programPath_.c_str(), TRUE) != 0;
}

ProgramFolder::~ProgramFolder() {
  if (path_.empty()) return;
  // A program that has only just ended may still hold its file for a moment.
  WaitUntil(
      [this] {
        // RemoveDirectoryA needs an empty folder, so the files go first. The names are read anew
        // in each round, and a folder that is already gone counts as done.
        for (const std::string& name : FileNames()) DeleteFileA(FilePath(name).c_str());
        return RemoveDirectoryA(path_.c_str()) != 0 ||
               GetFileAttributesA(path_.c_str()) == INVALID_FILE_ATTRIBUTES;
      },
      3000, 20);
}

bool ProgramFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  HANDLE file = CreateFileA(FilePath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

std::vector<std::string> ProgramFolder::FileNames() const {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
  // A folder that cannot be searched gives the same empty list as one without files.
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  // The order of a search depends on the file system; sorting lets callers compare with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

FileSnapshot TakeFileSnapshot(const std::string& path) {
  FileSnapshot snapshot;
  // Sharing both read and write lets a snapshot succeed while another process has the file open.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return snapshot;
  snapshot.Exists = true;
  GetFileTime(file, nullptr, nullptr, &snapshot.LastWrite);
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) snapshot.Bytes.append(buffer, got);
  CloseHandle(file);
  return snapshot;
}
