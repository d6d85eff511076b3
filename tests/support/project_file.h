#pragma once

#include <string>

// Path of a file of the source tree, given relative to its root. Test
// programs of the cross build run under Wine, which reaches the Unix file
// system through drive Z:.
inline std::string ProjectFile(const std::string& relative) {
  std::string path = std::string(KF_SOURCE_DIR) + "/" + relative;
#ifdef _WIN32
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path)
    if (c == '/') c = '\\';
#endif
  return path;
}
