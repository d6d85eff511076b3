// The program file as built: its resources and the DLLs it needs.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "program_file.h"
#include "project_version.h"

namespace {

std::string ProgramFile() { return WindowsPathOf(KF_PROGRAM_FILE); }

#pragma pack(push, 2)
// Two-byte packing mirrors the resource's bytes: an entry takes 14 bytes and the first starts at
// offset 6, where default alignment would give 16 and 8.
struct GroupIconEntry {
  BYTE Width, Height, ColorCount, Reserved;
  WORD Planes, BitCount;
  DWORD BytesInRes;
  WORD Id;
};
struct GroupIconHeader {
  WORD Reserved, Type, Count;
  // Count gives the real number of entries; the test reads Entries[0] after it has checked that
  // Count is 1.
  GroupIconEntry Entries[1];
};
#pragma pack(pop)

// Owns the loaded module. Pointers from Resource lead into it, so they hold only while this object
// lives.
class ProgramModule {
 public:
  // Loaded as data, the program's code does not run and its DLLs are not loaded. Check Get()
  // first: with a null module FindResourceA would search the test's own program.
  ProgramModule() : module_(::LoadLibraryExA(ProgramFile().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
  ~ProgramModule() {
    if (module_) ::FreeLibrary(module_);
  }
  HMODULE Get() const { return module_; }

  const void* Resource(LPCSTR name, LPCSTR type, DWORD* size = nullptr) const {
    HRSRC found = ::FindResourceA(module_, name, type);
    if (!found) return nullptr;
    // The size is written only when the resource is found; a null result leaves it untouched.
    if (size) *size = ::SizeofResource(module_, found);
    return ::LockResource(::LoadResource(module_, found));
  }

 private:
  HMODULE module_;
};

TEST(ProgramFileTest, CarriesOneIconOf32By32PixelsIn16Colours) {
  ProgramModule program;
  ASSERT_NE(program.Get(), nullptr) << ProgramFile();
  const auto* group = static_cast<const GroupIconHeader*>(program.Resource("MAINICON", RT_GROUP_ICON));
  ASSERT_NE(group, nullptr) << "no MAINICON";
  ASSERT_EQ(group->Count, 1);
  const GroupIconEntry& entry = group->Entries[0];
  EXPECT_EQ(entry.Width, 32);
  EXPECT_EQ(entry.Height, 32);
  EXPECT_EQ(entry.ColorCount, 16);
  EXPECT_EQ(entry.BitCount, 4);

  DWORD size = 0;
  // The group entry merely names its image: the pixels are a separate RT_ICON resource with the
  // entry's Id.
  const auto* image = static_cast<const BYTE*>(program.Resource(MAKEINTRESOURCEA(entry.Id), RT_ICON, &size));
  ASSERT_NE(image, nullptr);
  BITMAPINFOHEADER header{};
  std::memcpy(&header, image, sizeof header);
  EXPECT_EQ(header.biWidth, 32);
  EXPECT_EQ(header.biHeight, 64) << "colour image and mask";
  EXPECT_EQ(header.biBitCount, 4);
  HICON icon = ::CreateIconFromResourceEx(const_cast<BYTE*>(image), size, TRUE, 0x00030000, 32, 32, 0);
  EXPECT_NE(icon, nullptr) << "the system can make an icon of it";
  if (icon) ::DestroyIcon(icon);
}

TEST(ProgramFileTest, VersionRecordCarriesTheProjectVersionForAnApplicationInUsEnglish) {
  std::vector<char> record = VersionRecordOf(ProgramFile());
  ASSERT_FALSE(record.empty()) << "no version record";
  const VS_FIXEDFILEINFO* fixed = FixedVersionOf(record);
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, ProjectVersionHigh);
  EXPECT_EQ(fixed->dwFileVersionLS, ProjectVersionLow);
  EXPECT_EQ(fixed->dwProductVersionMS, ProjectVersionHigh);
  EXPECT_EQ(fixed->dwProductVersionLS, ProjectVersionLow);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  WORD* translation = nullptr;
  UINT length = 0;
  // The pointer leads into record, which must outlive it. The length counts bytes, so 4 is a
  // single pair of WORDs, language and code page.
  ASSERT_TRUE(::VerQueryValueA(record.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
  ASSERT_EQ(length, 4u) << "one language";
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 1252);

  for (const char* name : {"FileVersion", "ProductVersion"})
    EXPECT_EQ(VersionTextOf(record, name), ProjectVersionText()) << name;
}

TEST(ProgramFileTest, NeedsNoDllBeyondTheSystems) {
  const std::set<std::string> dlls = ImportedDlls(ProgramFile());
  // With an empty set the loop below would check nothing and pass.
  ASSERT_FALSE(dlls.empty());
  // The lookup is case-sensitive, so it relies on ImportedDlls giving lower-case names.
  const std::set<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll"};
  for (const std::string& dll : dlls) EXPECT_TRUE(system.count(dll)) << dll;
}

}  // namespace
