#pragma once

#include <cstdint>
#include <string_view>

// Reads `text` as a 32-bit integer the way the run-time library's StrToInt
// does: leading spaces, one optional sign, then either decimal digits or a
// hexadecimal marker ("$", "x", "X", "0x", "0X") and hexadecimal digits.
// Hexadecimal values up to 0xFFFFFFFF are taken as two's complement, decimal
// values must fit in 32 bits. Anything else is refused: the result is false
// and `value` is left alone.
bool ReadIntegerText(std::string_view text, int32_t& value);
