/*
 * Chooses the settings file path and cuts names from paths at the last slash of either kind.
 */
#include "file_to_open.h"

namespace {

constexpr wchar_t SettingsFileName[] = L"keyforker.ini";

}  // namespace

std::wstring FileToOpen(const std::vector<std::wstring>& arguments, const std::wstring& programPath) {
  if (!arguments.empty() && !arguments.front().empty()) return arguments.front();
  const std::size_t slash = programPath.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return SettingsFileName;
  // Keeps the separator: C:\a\b.exe gives C:\a\keyforker.ini.
  return programPath.substr(0, slash + 1) + SettingsFileName;
}

std::wstring FileNameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  // A path ending in a slash gives an empty name.
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}
