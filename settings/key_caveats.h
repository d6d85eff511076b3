#pragma once

#include <cstdint>

// What Windows does to some keys on their way in and out, which the settings
// file cannot change.

// Why a key typed on a keyboard never reaches the program as this code, or
// nullptr when it does.
const char* WhyTypedKeyNeverArrives(uint16_t code);

// For a key that is sent without its extended mark, the key that shares its
// scan code and that a game reading scan codes may take it for; 0 for every
// other key.
uint16_t PlainTwinOfExtendedKey(uint16_t code);
