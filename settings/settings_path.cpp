#include "settings_path.h"

#include <cstddef>

std::string SettingsPathFor(std::string_view programPath, bool (*isLeadByte)(unsigned char)) {
  std::size_t last = std::string_view::npos;
  // Scanned from the start: whether a byte is the second half of a
  // character depends on every byte before it.
  for (std::size_t i = 0; i < programPath.size(); ++i) {
    const char c = programPath[i];
    if (isLeadByte != nullptr && isLeadByte(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '.' || c == '\\' || c == ':') last = i;
  }
  std::string path(programPath);
  if (last != std::string_view::npos && path[last] == '.') path.resize(last);
  path += ".ini";
  return path;
}
