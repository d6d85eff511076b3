/*
 * Keeps one bit per key code: code 30 is bit 6 of byte 3, and AnyDown tests eight keys at once.
 */
#include "key_state.h"

void KeyState::Note(uint16_t code, int32_t value) {
  if (code > KEY_MAX || (value != 0 && value != 1)) return;
  const auto bit = static_cast<uint8_t>(1u << (code % 8));
  bits_[code / 8] = static_cast<uint8_t>(value != 0 ? bits_[code / 8] | bit : bits_[code / 8] & ~bit);
}

bool KeyState::AnyDown() const {
  for (const uint8_t byte : bits_)
    if (byte != 0) return true;
  return false;
}
