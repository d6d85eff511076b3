#pragma once

#include <windows.h>

// Owns one handle that CreateFile gave and closes it. CreateFile reports
// failure with INVALID_HANDLE_VALUE, not the null of most other handles, so
// this owner serves file handles only.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { Close(); }

  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  // Closing can fail too (a write the system held back); a caller that
  // wrote asks, the destructor cannot.
  bool Close() {
    if (!IsOpen()) return true;
    const bool closed = ::CloseHandle(handle_) != FALSE;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};
