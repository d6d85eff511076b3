#pragma once

#include <cstdint>

#include "raw_key_event.h"

constexpr uint32_t WM_KEYDOWN_MESSAGE = 0x0100;
constexpr uint32_t WM_KEYUP_MESSAGE = 0x0101;

// Turns one evdev key event of keyboard `device` into the event the routing
// decides on, as Windows raw input would report the same key. Values 1
// (press) and 2 (auto-repeat) are presses, 0 a release. Returns false, and
// leaves `event` alone, for a key the table does not hold or any other value.
bool TranslateKeyEvent(uint32_t device, uint16_t evdevCode, int32_t value, RawKeyEvent& event);
