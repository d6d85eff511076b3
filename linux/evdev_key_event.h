#pragma once

#include <cstdint>

#include "key_event.h"

// Turns one evdev key event of keyboard `keyboard` into the router's key
// event. Values 1 (press) and 2 (auto-repeat) are presses, 0 a release.
// Returns false, and leaves `event` alone, for a key the table does not hold
// or any other value.
bool ToKeyEvent(uint32_t keyboard, uint16_t evdevCode, int32_t value, KeyEvent& event);
