#pragma once

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The build names a program by its path on the build machine; under Wine
// that is a Unix path, which the Windows side sees on drive Z.
inline std::string WindowsPathOf(std::string path) {
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// A program file's version record, empty where it has none.
inline std::vector<char> VersionRecordOf(const std::string& file) {
  DWORD ignored = 0;
  std::vector<char> record(::GetFileVersionInfoSizeA(file.c_str(), &ignored));
  if (!record.empty() && !::GetFileVersionInfoA(file.c_str(), 0, static_cast<DWORD>(record.size()), record.data()))
    record.clear();
  return record;
}

// The fixed part of a version record, or nullptr.
inline const VS_FIXEDFILEINFO* FixedVersionOf(std::vector<char>& record) {
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  return ::VerQueryValueA(record.data(), "\\", reinterpret_cast<void**>(&fixed), &length) ? fixed : nullptr;
}

// A text of the record's US English table, where it has that text.
inline std::optional<std::string> VersionTextOf(std::vector<char>& record, const std::string& name) {
  char* text = nullptr;
  UINT length = 0;
  const std::string query = "\\StringFileInfo\\040904E4\\" + name;
  if (!::VerQueryValueA(record.data(), query.c_str(), reinterpret_cast<void**>(&text), &length)) return std::nullopt;
  return std::string(text);
}

// The DLLs named in the import table of a 32-bit PE file, in lower case.
inline std::set<std::string> ImportedDlls(const std::string& file) {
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
