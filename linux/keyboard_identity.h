#pragma once

#include <cstdint>
#include <string>

// What the kernel tells of a keyboard that stays the same when it is
// unplugged and plugged in again, or sleeps and wakes: its ids, the place it
// is plugged into (phys) and, where the device has one, its own serial or
// address (uniq).
struct KeyboardIdentity {
  uint16_t Bus = 0;
  uint16_t Vendor = 0;
  uint16_t Product = 0;
  uint16_t Version = 0;
  std::string Phys;
  std::string Uniq;
};

// Whether `come` is the keyboard `gone` back again: the same ids, and the
// same unique id where either has one (wireless keyboards on one receiver
// share the place they are plugged into), else the same place. A keyboard
// that tells neither is never taken for another.
bool IsSameKeyboard(const KeyboardIdentity& gone, const KeyboardIdentity& come);
