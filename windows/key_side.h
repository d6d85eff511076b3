#pragma once

#include <cstdint>

#include "raw_key_event.h"

// Which of a pair of keys the player pressed. The platform reports Shift
// and Control as one code whichever side they are on; what the program
// sends for the physical key itself must name the side that is held.
enum class KeySide : uint8_t { Left, Right };

// The right Control carries the E0 prefix; the right Shift has a make code
// of its own. Every other key counts as the left one.
KeySide SideOf(const RawKeyEvent& event);
