#pragma once

#include <cstdint>
#include <string>

// The project's version as CMake holds it (the build's KF_VERSION_*), in the
// forms a Windows version record carries it: so that a test of the record
// follows a change of the version instead of pinning one.
constexpr uint32_t ProjectVersionHigh = (KF_VERSION_MAJOR << 16) | KF_VERSION_MINOR;
constexpr uint32_t ProjectVersionLow = (KF_VERSION_PATCH << 16) | KF_VERSION_TWEAK;

inline std::string ProjectVersionText() {
  return std::to_string(KF_VERSION_MAJOR) + "." + std::to_string(KF_VERSION_MINOR) + "." +
         std::to_string(KF_VERSION_PATCH) + "." + std::to_string(KF_VERSION_TWEAK);
}
