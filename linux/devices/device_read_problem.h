#pragma once

#include <optional>
#include <string>

// Why an event device that failed to open cannot be read, in the system's
// words; nothing when it is gone meanwhile (unplugged) or can be read after
// all, which are no news for the player.
std::optional<std::string> DeviceReadProblem(const std::string& path);
