#pragma once

#include <cstdint>
#include <string>

// The name of a virtual-key code as docs/key-codes.md writes it in its "Key"
// column ("W", "Keypad 8", "Left Shift", "F13"), or nullptr for a code the
// page does not list.
const char* KeyNameOf(uint16_t code);

// A key for people to read: the name with the code in decimal and
// hexadecimal, "W (87, 0x57)", or the code alone, "(255, 0xFF)", when the
// page has no name for it.
std::string DescribeKey(uint16_t code);
