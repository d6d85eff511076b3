#pragma once

#include <optional>
#include <string_view>

#include "pad_control.h"

// The control a pad table's value names, without regard to ASCII letter
// case and with the blanks around it dropped: "a", "lb", "rt", "start",
// "dpad-up", "ls-left", ... No value for any other text, the empty one
// included.
std::optional<PadControl> ParsePadControl(std::string_view text);

// The name the settings file writes for `control`, in lower case; "" for None.
const char* PadControlName(PadControl control);
