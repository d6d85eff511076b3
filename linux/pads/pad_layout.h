#pragma once

#include <cstddef>
#include <cstdint>

// The buttons and axes of the program's pads, in the layout of the kernel's
// wired Xbox 360 driver, which SDL and Wine read as a standard controller.
// A pad's state is one value per output, in this order.
struct PadOutput {
  uint16_t Type;  // EV_KEY or EV_ABS
  uint16_t Code;
  int32_t Minimum;  // the range; every output rests at 0
  int32_t Maximum;
};

constexpr std::size_t PadOutputCount = 19;

const PadOutput (&PadOutputs())[PadOutputCount];
