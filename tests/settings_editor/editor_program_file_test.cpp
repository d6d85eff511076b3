// The editor's program file as built: the product's icon, a version record
// that names the editor, and no DLL beyond the system's.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

std::string ProgramFile() {
  std::string path = KF_EDITOR_PROGRAM_FILE;
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

TEST(EditorProgramFileTest, CarriesTheProductIcon) {
  HMODULE program = ::LoadLibraryExA(ProgramFile().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr) << ProgramFile();
  EXPECT_NE(::FindResourceA(program, "MAINICON", RT_GROUP_ICON), nullptr);
  HICON icon = static_cast<HICON>(::LoadImageA(program, "MAINICON", IMAGE_ICON, 32, 32, 0));
  EXPECT_NE(icon, nullptr);
  if (icon) ::DestroyIcon(icon);
  ::FreeLibrary(program);
}

TEST(EditorProgramFileTest, VersionRecordNamesTheSettingsEditor) {
  const std::string file = ProgramFile();
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeA(file.c_str(), &ignored);
  ASSERT_GT(size, 0u) << "no version record";
  std::vector<char> record(size);
  ASSERT_TRUE(::GetFileVersionInfoA(file.c_str(), 0, size, record.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueA(record.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  const std::pair<const char*, const char*> strings[] = {
      {"FileDescription", "Keyforker settings editor"},
      {"OriginalFilename", "keyforker-settings.exe"},
      {"FileVersion", "1.0.0.0"},
  };
  for (const auto& [name, value] : strings) {
    char* text = nullptr;
    const std::string query = std::string("\\StringFileInfo\\040904E4\\") + name;
    ASSERT_TRUE(::VerQueryValueA(record.data(), query.c_str(), reinterpret_cast<void**>(&text), &length)) << name;
    EXPECT_STREQ(text, value) << name;
  }
}

// The DLLs named in the import table of a 32-bit PE file.
std::set<std::string> ImportedDlls(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> names;
  if (bytes.size() < sizeof(IMAGE_DOS_HEADER)) return names;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes.data() + dos->e_lfanew);
  const auto* sections = IMAGE_FIRST_SECTION(nt);
  const auto offsetOf = [&](DWORD rva) -> std::size_t {
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
      const IMAGE_SECTION_HEADER& s = sections[i];
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.Misc.VirtualSize)
        return rva - s.VirtualAddress + s.PointerToRawData;
    }
    return 0;
  };
  const DWORD importRva = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
  for (std::size_t at = offsetOf(importRva); at && at + sizeof(IMAGE_IMPORT_DESCRIPTOR) <= bytes.size();
       at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    const auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(bytes.data() + at);
    if (import->Name == 0) break;
    std::string name = bytes.data() + offsetOf(import->Name);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    names.insert(name);
  }
  return names;
}

TEST(EditorProgramFileTest, NeedsNoDllBeyondTheSystems) {
  const std::set<std::string> dlls = ImportedDlls(ProgramFile());
  ASSERT_FALSE(dlls.empty());
  const std::set<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll",  "msvcrt.dll",
                                        "comdlg32.dll", "shell32.dll"};
  for (const std::string& dll : dlls) EXPECT_TRUE(system.count(dll)) << dll;
}

}  // namespace
