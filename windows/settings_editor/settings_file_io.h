#pragma once

#include <string>

// Reading and saving the settings file for the editor. Saving never leaves
// the file half written: the new text goes to a temporary file in the same
// folder, the old file is kept as "<name>.bak" beside it, and only then is
// the new file moved into place. When any step fails, the file is as it was
// and no temporary file is left behind.

enum class ReadResult { Read, Missing, Failed };

struct ReadOutcome {
  ReadResult Result;
  std::wstring Problem;  // for Failed: the system's reason
};

// A missing file (or folder) is no failure: the editor starts a new one. A
// device, a pipe or a file larger than any settings file is one.
ReadOutcome ReadSettingsBytes(const std::wstring& path, std::string& bytes);

struct SaveOutcome {
  bool Saved;
  std::wstring Problem;  // when not saved: what went wrong, for people to read
};

SaveOutcome SaveSettingsBytes(const std::wstring& path, const std::string& bytes);

// Where the old file is kept: its own path with ".bak" appended.
std::wstring BackupPathOf(const std::wstring& path);
