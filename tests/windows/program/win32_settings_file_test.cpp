/*
 * Checks how the program finds its own path and the .ini file beside it, and how Win32SettingsFile
 * reads such a file. The reading tests put real files in a TemporaryFolder, which records what it
 * makes and removes it at the end of the test. They cover missing, empty, binary, held-open and
 * deeply nested files, and compare whole contents byte for byte.
 */
#include "win32_settings_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_path.h"

namespace {

// The reference for the tests below: 32768 characters hold the longest path Windows gives, so one
// call without growing is enough.
std::string FullModulePath() {
  std::vector<char> room(32768);
  const DWORD length = ::GetModuleFileNameA(nullptr, room.data(), static_cast<DWORD>(room.size()));
  return std::string(room.data(), length);
}

TEST(ProgramPathTest, GrowsItsRoomUntilThePathIsWhole) {
  const std::string whole = FullModulePath();
  ASSERT_GT(whole.size(), 8u);
  // The first three rooms are surely too small, as the path has more than 8 characters. Room for
  // exactly its size still lacks the ending null; one more just fits.
  for (DWORD room : {1ul, 2ul, 7ul, static_cast<DWORD>(whole.size()), static_cast<DWORD>(whole.size() + 1),
                     static_cast<DWORD>(MAX_PATH)}) {
    EXPECT_EQ(ModuleFileName(nullptr, room), whole) << "starting with room for " << room;
  }
  EXPECT_EQ(ProgramPath(), whole);
}

TEST(ProgramPathTest, SettingsFileIsTheProgramPathWithIni) {
  std::string expected = FullModulePath();
  ASSERT_EQ(expected.substr(expected.size() - 4), ".exe");
  expected.replace(expected.size() - 4, 4, ".ini");
  EXPECT_EQ(SettingsPathOfProgram(), expected);
}

// A folder of its own under the temporary folder, removed with its files.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    char base[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, base);
    // The process id and tick count keep runs from sharing a folder.
    path_ = std::string(base) + "kf-windows-" + std::to_string(::GetCurrentProcessId()) + "-" +
            std::to_string(::GetTickCount());
    ::CreateDirectoryA(path_.c_str(), nullptr);
  }
  ~TemporaryFolder() {
    // Files go first and nested folders deepest first, since Windows removes only empty folders.
    for (const std::string& file : files_) ::DeleteFileA(file.c_str());
    for (const std::string& file : deepFiles_) ::DeleteFileW(Extended(file).c_str());
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) ::RemoveDirectoryW(Extended(*it).c_str());
    ::RemoveDirectoryA(path_.c_str());
  }

  // Writes the bytes unchanged, embedded nulls included, replaces a file of the same name and
  // notes the path for removal.
  std::string Write(const std::string& name, const std::string& contents) {
    const std::string file = path_ + "\\" + name;
    HANDLE handle =
        ::CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE) << file;
    DWORD written = 0;
    ::WriteFile(handle, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
    ::CloseHandle(handle);
    files_.push_back(file);
    return file;
  }

  // Nested folders until the path is longer than `length`, made through the
  // wide functions in the extended-length form that such paths need.
  std::string MakeDeepFolder(std::size_t length) {
    std::string folder = path_;
    // Each pass adds 41 characters: from a path of 60, a length of 300 takes six folders and ends
    // at 306.
    while (folder.size() <= length) {
      folder += "\\" + std::string(40, 'd');
      EXPECT_TRUE(::CreateDirectoryW(Extended(folder).c_str(), nullptr)) << folder.size();
      folders_.push_back(folder);
    }
    return folder;
  }

  // As Write, but for a folder from MakeDeepFolder; the file is listed apart because its removal
  // needs the wide, extended-length form too.
  std::string WriteDeep(const std::string& folder, const std::string& name, const std::string& contents) {
    const std::string file = folder + "\\" + name;
    HANDLE handle = ::CreateFileW(Extended(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(handle, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
    ::CloseHandle(handle);
    deepFiles_.push_back(file);
    return file;
  }

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  // The prefix lifts the MAX_PATH limit but also turns off path clean-up, so the path must be
  // absolute and use backslashes. Widening char by char is right for ASCII only.
  static std::wstring Extended(const std::string& path) {
    return L"\\\\?\\" + std::wstring(path.begin(), path.end());  // the temporary folder's path is ASCII
  }

  std::vector<std::string> files_;
  std::vector<std::string> deepFiles_;
  std::vector<std::string> folders_;
};

TEST(Win32SettingsFileTest, NoFileReadsAsNone) {
  TemporaryFolder folder;
  std::string contents = "unchanged";
  EXPECT_FALSE(Win32SettingsFile(folder.Path() + "\\missing.ini").ReadSettingsFile(contents));
  EXPECT_FALSE(Win32SettingsFile(folder.Path()).ReadSettingsFile(contents)) << "a folder is no settings file";
}

TEST(Win32SettingsFileTest, ReadsEveryByteOfTheFile) {
  TemporaryFolder folder;
  std::string bytes = "[player1]\r\n0x41=0x42\r\n";
  // The explicit length keeps the bytes after the leading null; without it the string would end
  // there and add nothing.
  bytes += std::string("\0\xff\x80 \t", 5);
  for (int i = 0; bytes.size() < 10000; ++i) bytes += "k" + std::to_string(i) + "=" + std::to_string(i % 256) + "\n";
  const std::string file = folder.Write("keys.ini", bytes);
  // Old text in the target shows that reading replaces it rather than appends.
  std::string contents = "left over";
  ASSERT_TRUE(Win32SettingsFile(file).ReadSettingsFile(contents));
  EXPECT_EQ(contents, bytes);

  const std::string empty = folder.Write("empty.ini", "");
  // contents still holds the 10000 and more bytes from before, so an empty file must clear it.
  ASSERT_TRUE(Win32SettingsFile(empty).ReadSettingsFile(contents));
  EXPECT_EQ(contents, "");
}

TEST(Win32SettingsFileTest, ReadsAFileThatAnEditorHoldsOpenForWriting) {
  TemporaryFolder folder;
  const std::string file = folder.Write("held.ini", "[settings]\naskplayer2=1\n");
  // While this handle has write access, an open that does not itself share writing fails with a
  // sharing violation.
  HANDLE editor = ::CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(editor, INVALID_HANDLE_VALUE);
  std::string contents;
  EXPECT_TRUE(Win32SettingsFile(file).ReadSettingsFile(contents));
  EXPECT_EQ(contents, "[settings]\naskplayer2=1\n");
  ::CloseHandle(editor);
}

TEST(Win32SettingsFileTest, ReadingLeavesTheFileAsItWas) {
  TemporaryFolder folder;
  const std::string file = folder.Write("same.ini", "[player2]\n65=66\n");
  WIN32_FILE_ATTRIBUTE_DATA before{}, after{};
  // The pause after this lets the clock move on, so that a rewrite during the read would show in
  // the write time.
  ASSERT_TRUE(::GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &before));
  ::Sleep(20);
  std::string contents;
  ASSERT_TRUE(Win32SettingsFile(file).ReadSettingsFile(contents));
  ASSERT_TRUE(::GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &after));
  EXPECT_EQ(CompareFileTime(&before.ftLastWriteTime, &after.ftLastWriteTime), 0);
  EXPECT_EQ(before.nFileSizeLow, after.nFileSizeLow);
  EXPECT_EQ(before.dwFileAttributes, after.dwFileAttributes);
}

TEST(Win32SettingsFileTest, ReadsAFileWhosePathIsLongerThanMaxPath) {
  TemporaryFolder folder;
  const std::string deep = folder.MakeDeepFolder(300);
  const std::string file = folder.WriteDeep(deep, "keyforker.ini", "[player1]\n1=2\n");
  // Makes sure that the path really passes the limit, however short the temporary folder's path
  // is.
  ASSERT_GT(file.size(), static_cast<std::size_t>(MAX_PATH));
  std::string contents;
  EXPECT_TRUE(Win32SettingsFile(file).ReadSettingsFile(contents));
  EXPECT_EQ(contents, "[player1]\n1=2\n");
}

}  // namespace
