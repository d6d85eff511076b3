#include "key_state.h"

#include <algorithm>
#include <iterator>

void KeyState::Set(uint8_t (&bits)[ByteCount], unsigned code, bool on) {
  const auto bit = static_cast<uint8_t>(1u << (code % 8));
  bits[code / 8] = static_cast<uint8_t>(on ? bits[code / 8] | bit : bits[code / 8] & ~bit);
}

bool KeyState::Note(uint16_t code, int32_t value) {
  if (code > KEY_MAX) return true;
  const bool systems = IsSet(systems_, code);
  if (value == 1) {
    // Pressed again (the press of a key held at a stop may come after it):
    // from now on the key is the program's.
    Set(down_, code, true);
    Set(systems_, code, false);
    return true;
  }
  if (value == 0) {
    Set(down_, code, false);
    Set(systems_, code, false);
  }
  return !systems;
}

void KeyState::TakeFromDevice(const uint8_t (&bits)[ByteCount]) {
  std::copy(std::begin(bits), std::end(bits), std::begin(down_));
  std::copy(std::begin(bits), std::end(bits), std::begin(systems_));
}

bool KeyState::AnyDown() const {
  for (const uint8_t byte : down_)
    if (byte != 0) return true;
  return false;
}
