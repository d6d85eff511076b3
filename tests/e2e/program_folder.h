#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A fresh temporary folder holding a copy of the program under test and,
// when given, its settings file. The folder and everything in it is removed
// when the object goes.
class ProgramFolder {
 public:
  // `programSource` is a Windows path or an absolute Unix path (reached
  // through Wine's Z: drive); the copy is named `programName`.
  ProgramFolder(const std::string& programSource, const std::string& programName);
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  bool Ready() const { return ready_; }
  const std::string& Path() const { return path_; }
  const std::string& ProgramPath() const { return programPath_; }
  std::string FilePath(const std::string& name) const { return path_ + "\\" + name; }

  bool WriteFile(const std::string& name, const std::string& bytes) const;
  // Names of the files in the folder, sorted.
  std::vector<std::string> FileNames() const;

 private:
  std::string path_;
  std::string programPath_;
  bool ready_ = false;
};

// Contents and last write time of one file, to show that a run left it as
// it was.
struct FileSnapshot {
  bool Exists = false;
  std::string Bytes;
  FILETIME LastWrite{};
  bool operator==(const FileSnapshot& o) const {
    return Exists == o.Exists && Bytes == o.Bytes &&
           CompareFileTime(&LastWrite, &o.LastWrite) == 0;
  }
};
FileSnapshot TakeFileSnapshot(const std::string& path);

// Turns an absolute Unix path into the path Wine offers for it on drive Z:;
// any other path comes back unchanged.
std::string WindowsPathOf(const std::string& path);
