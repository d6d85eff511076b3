// The editor's program file as built: the product's icon, a version record
// that names the editor, and no DLL beyond the system's.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "program_file.h"
#include "project_version.h"

namespace {

std::string ProgramFile() { return WindowsPathOf(KF_EDITOR_PROGRAM_FILE); }

TEST(EditorProgramFileTest, CarriesTheProductIcon) {
  // Loading as a data file maps the program without running its code or loading the DLLs it
  // imports; the handle serves only to look up resources.
  HMODULE program = ::LoadLibraryExA(ProgramFile().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  // The test must stop on a null handle, because FindResourceA would then search the test program
  // itself.
  ASSERT_NE(program, nullptr) << ProgramFile();
  EXPECT_NE(::FindResourceA(program, "MAINICON", RT_GROUP_ICON), nullptr);
  HICON icon = static_cast<HICON>(::LoadImageA(program, "MAINICON", IMAGE_ICON, 32, 32, 0));
  EXPECT_NE(icon, nullptr);
  // LoadImageA without LR_SHARED gives an icon that the caller has to destroy.
  if (icon) ::DestroyIcon(icon);
  ::FreeLibrary(program);
}

TEST(EditorProgramFileTest, VersionRecordNamesTheSettingsEditor) {
  std::vector<char> record = VersionRecordOf(ProgramFile());
  ASSERT_FALSE(record.empty()) << "no version record";
  const VS_FIXEDFILEINFO* fixed = FixedVersionOf(record);
  ASSERT_NE(fixed, nullptr);
  // Windows packs the four parts of a version into two 32-bit values, so both halves are compared.
  EXPECT_EQ(fixed->dwFileVersionMS, ProjectVersionHigh);
  EXPECT_EQ(fixed->dwFileVersionLS, ProjectVersionLow);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  const std::pair<const char*, std::string> strings[] = {
      {"FileDescription", "Keyforker settings editor"},
      {"OriginalFilename", "keyforker-settings.exe"},
      {"FileVersion", ProjectVersionText()},
  };
  for (const auto& [name, value] : strings) EXPECT_EQ(VersionTextOf(record, name), value) << name;
}

TEST(EditorProgramFileTest, NeedsNoDllBeyondTheSystems) {
  const std::set<std::string> dlls = ImportedDlls(ProgramFile());
  // With an empty set the loop below would check nothing and pass.
  ASSERT_FALSE(dlls.empty());
  const std::set<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll",  "msvcrt.dll",
                                        "comdlg32.dll", "shell32.dll"};
  // The lookup is exact, so it relies on ImportedDlls giving names in lower case.
  for (const std::string& dll : dlls) EXPECT_TRUE(system.count(dll)) << dll;
}

}  // namespace
