#pragma once

#include <string>
#include <string_view>

#include "player.h"

// The words the review and the check write about a settings file alike.
inline std::string LineRef(int line) { return "line " + std::to_string(line); }
inline std::string PlayerLabel(Player player) { return "player " + std::to_string(NumberOf(player)); }
inline std::string SectionLabel(std::string_view section) { return "[" + std::string(section) + "]"; }
