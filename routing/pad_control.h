#pragma once

#include <cstddef>
#include <cstdint>

// A control of a game pad that a typed key can work: the buttons and the
// triggers go down while the key is held; a stick or the d-pad is pushed
// fully the named way.
enum class PadControl : uint8_t {
  None,  // an empty slot: nothing is sent
  A,
  B,
  X,
  Y,
  LeftBumper,
  RightBumper,
  LeftTrigger,
  RightTrigger,
  Back,
  Start,
  Guide,
  LeftStickClick,
  RightStickClick,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  LeftStickUp,
  LeftStickDown,
  LeftStickLeft,
  LeftStickRight,
  RightStickUp,
  RightStickDown,
  RightStickLeft,
  RightStickRight,
};

// How many values the enumeration has, None included.
constexpr std::size_t PadControlCount = static_cast<std::size_t>(PadControl::RightStickRight) + 1;
