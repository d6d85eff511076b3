#pragma once

#include <cstddef>

// The largest settings file read. Full tables with comments on every line
// stay under 10 KiB; anything much larger was named by mistake (a log, an
// image, /proc/kcore), and reading it whole would only cost memory and time
// before the start.
constexpr std::size_t SettingsFileByteLimit = 1024 * 1024;
