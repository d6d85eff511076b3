/*
 * Exercises SaveSettingsBytes and ReadSettingsBytes on real files in the user's temporary
 * directory. A test makes a TestFolder, puts starting files there through plain Win32 calls, runs
 * the function under test, then compares file contents and the sorted list of names left behind.
 * Setup does not depend on the save code, but TestFolder::Read goes through ReadSettingsBytes, so
 * a broken reader also fails the save tests. The folder and its contents go when the TestFolder
 * leaves scope.
 */
#include "settings_file_io.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A fresh folder of the test's own, removed with everything in it.
class TestFolder {
 public:
  // The process id keeps test runs side by side apart, and the counter separates folders within
  // one process: process 1234 gets kf-editor-io-1234-0, then kf-editor-io-1234-1. GetTempPathW
  // ends its result with a backslash, so the name is appended directly.
  TestFolder() {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + L"kf-editor-io-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(serial_++);
    ::CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~TestFolder() { RemoveAll(path_); }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }

  // Stores the bytes unchanged, line ends included, and replaces a file of the same name. It
  // returns void because ASSERT_NE can only be used in such a function.
  void Write(const std::wstring& name, const std::string& bytes) const {
    HANDLE file = ::CreateFileW(File(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
  }

  // Uses EXPECT_EQ because the function returns a value; after a failed read the test goes on and
  // compares whatever bytes holds.
  std::string Read(const std::wstring& name) const {
    std::string bytes;
    EXPECT_EQ(ReadSettingsBytes(File(name), bytes).Result, ReadResult::Read) << "no file";
    return bytes;
  }

  // Lists subfolders as well as files. Sorted, because the order of FindFirstFileW depends on the
  // file system and callers compare whole lists.
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((path_ + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  // Depth first, since RemoveDirectoryW only removes an empty folder.
  static void RemoveAll(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        // Following these two entries would recurse without end, or climb out of the test's
        // folder.
        if (name == L"." || name == L"..") continue;
        // DeleteFileW refuses a read-only file, and one of the failure cases leaves one, so the
        // attributes are reset first.
        const std::wstring path = folder + L"\\" + name;
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveAll(path);
        else ::DeleteFileW(path.c_str());
      } while (::FindNextFileW(search, &found));
      ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
  }

  static inline int serial_ = 0;
  std::wstring path_;
};

const std::string OldText = "[player1]\r\n65=66\r\n";
const std::string NewText = "[player1]\r\n; A -> C\r\n0x41=0x43\r\n";

TEST(SettingsFileIoTest, SavingReplacesTheFileAndKeepsTheOldOneAsBak) {
  TestFolder folder;
  folder.Write(L"keyforker.ini", OldText);

  const SaveOutcome first = SaveSettingsBytes(folder.File(L"keyforker.ini"), NewText);
  ASSERT_TRUE(first.Saved) << std::string(first.Problem.begin(), first.Problem.end());
  EXPECT_EQ(folder.Read(L"keyforker.ini"), NewText);
  EXPECT_EQ(folder.Read(L"keyforker.ini.bak"), OldText);
  EXPECT_EQ(folder.Names(), (std::vector<std::wstring>{L"keyforker.ini", L"keyforker.ini.bak"}))
      << "no temporary file left";

  // The next save keeps the file it replaces, not the first one.
  ASSERT_TRUE(SaveSettingsBytes(folder.File(L"keyforker.ini"), "[settings]\r\naskplayer2=1\r\n").Saved);
  EXPECT_EQ(folder.Read(L"keyforker.ini.bak"), NewText);
}

TEST(SettingsFileIoTest, ANewFileIsWrittenWithoutBak) {
  TestFolder folder;
  ASSERT_TRUE(SaveSettingsBytes(folder.File(L"other.ini"), NewText).Saved);
  EXPECT_EQ(folder.Read(L"other.ini"), NewText);
  EXPECT_EQ(folder.Names(), std::vector<std::wstring>{L"other.ini"});
}

// Whatever stops a save, the old file stays whole and the folder holds what
// it held before.
TEST(SettingsFileIoTest, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  // Prepare is a plain function pointer, so the lambdas below capture nothing; they can still use
  // OldText because it has namespace scope.
  struct FailureCase {
    const char* Name;
    void (*Prepare)(const TestFolder&);
    const wchar_t* Target;
    const wchar_t* ProblemMentions;
  };
  const FailureCase cases[] = {
      {"read-only file",
       [](const TestFolder& f) {
         f.Write(L"keyforker.ini", OldText);
         ::SetFileAttributesW(f.File(L"keyforker.ini").c_str(), FILE_ATTRIBUTE_READONLY);
       },
       L"keyforker.ini", L"read-only"},
      {"the old file cannot be kept: a folder has the name of the .bak",
       [](const TestFolder& f) {
         f.Write(L"keyforker.ini", OldText);
         ::CreateDirectoryW(f.File(L"keyforker.ini.bak").c_str(), nullptr);
       },
       L"keyforker.ini", L"keyforker.ini.bak"},
      {"a folder has the name of the file",
       [](const TestFolder& f) { ::CreateDirectoryW(f.File(L"keyforker.ini").c_str(), nullptr); }, L"keyforker.ini",
       L"folder"},
      {"the folder does not exist", [](const TestFolder&) {}, L"missing\\keyforker.ini", L"missing"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TestFolder folder;
    c.Prepare(folder);
    // Taken after Prepare, so that the obstacles it created count as part of the expected
    // contents.
    const std::vector<std::wstring> before = folder.Names();
    std::string oldBytes;
    // False where the target is a folder or lies in a missing one; those cases are judged by the
    // names alone.
    const bool hadFile = ReadSettingsBytes(folder.File(c.Target), oldBytes).Result == ReadResult::Read;

    const SaveOutcome outcome = SaveSettingsBytes(folder.File(c.Target), NewText);
    EXPECT_FALSE(outcome.Saved);
    EXPECT_NE(outcome.Problem.find(c.ProblemMentions), std::wstring::npos)
        << std::string(outcome.Problem.begin(), outcome.Problem.end());
    EXPECT_EQ(folder.Names(), before);
    if (hadFile) {
      EXPECT_EQ(folder.Read(c.Target), oldBytes);
    }
  }
}

TEST(SettingsFileIoTest, ReadingTellsAMissingFileFromOneThatCannotBeRead) {
  TestFolder folder;
  folder.Write(L"keyforker.ini", OldText);
  ::CreateDirectoryW(folder.File(L"folder.ini").c_str(), nullptr);
  // Starts non-empty, and later holds OldText, so the checks show that each read replaces the
  // earlier contents, even when the file is missing.
  std::string bytes = "left over";

  EXPECT_EQ(ReadSettingsBytes(folder.File(L"keyforker.ini"), bytes).Result, ReadResult::Read);
  EXPECT_EQ(bytes, OldText);
  EXPECT_EQ(ReadSettingsBytes(folder.File(L"none.ini"), bytes).Result, ReadResult::Missing);
  EXPECT_EQ(bytes, "");
  // A missing parent folder counts as a missing file, not as a failure.
  EXPECT_EQ(ReadSettingsBytes(folder.File(L"no folder\\keyforker.ini"), bytes).Result, ReadResult::Missing);
  const ReadOutcome failed = ReadSettingsBytes(folder.File(L"folder.ini"), bytes);
  EXPECT_EQ(failed.Result, ReadResult::Failed);
  EXPECT_FALSE(failed.Problem.empty());
}

// What the program would refuse, the editor refuses too: no wait on a
// device, no file larger than any settings file read whole.
TEST(SettingsFileIoTest, ADeviceOrAHugeFileIsRefusedWithItsReason) {
  TestFolder folder;
  // One byte over the limit, 1048577, is refused; exactly 1048576 is still read whole.
  folder.Write(L"huge.ini", std::string(1024 * 1024 + 1, ';'));
  folder.Write(L"largest.ini", std::string(1024 * 1024, ';'));
  std::string bytes;
  const ReadOutcome huge = ReadSettingsBytes(folder.File(L"huge.ini"), bytes);
  EXPECT_EQ(huge.Result, ReadResult::Failed);
  EXPECT_NE(huge.Problem.find(L"larger than 1 MiB"), std::wstring::npos);
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(ReadSettingsBytes(folder.File(L"largest.ini"), bytes).Result, ReadResult::Read);
  EXPECT_EQ(bytes.size(), 1024u * 1024u);
  // NUL is passed without the folder because Windows reserves the name for its null device.
  const ReadOutcome device = ReadSettingsBytes(L"NUL", bytes);
  EXPECT_EQ(device.Result, ReadResult::Failed);
  EXPECT_NE(device.Problem.find(L"device or a pipe"), std::wstring::npos);
}

}  // namespace
