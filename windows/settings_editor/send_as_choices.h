#pragma once

#include <cstdint>
#include <vector>

// The codes a key sent of Shift, Control or Alt can take: the key without
// a side (16, 17, 18) and its left and right codes (160 to 165), in that
// order. Empty for every other code: it has one way of being sent.
std::vector<uint16_t> SendAsChoices(uint16_t code);
