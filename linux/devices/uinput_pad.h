#pragma once

#include <cstddef>
#include <string>

#include "pad_writer.h"
#include "uinput_device.h"

// A player's game pad, made through /dev/uinput with the buttons and axes
// of PadOutputs(); games read it as any pad plugged in. Removed when the
// object goes.
class UinputPad final : public PadWriter {
 public:
  // USB ids of the wired Xbox 360 controller: SDL (and Wine's XInput through
  // it) then uses the mapping it ships for that very pad, whose layout the
  // kernel's driver for it gives and this pad copies, and games show the
  // pad's real name. With ids of our own SDL makes up a mapping, which works
  // too, but then names every pad after the first one.
  static constexpr uint16_t Vendor = 0x045E;
  static constexpr uint16_t Product = 0x028E;
  static constexpr uint16_t Version = 0x0110;

  // Makes "Keyforker pad N" for player number `player`; on failure
  // Problem() says why.
  bool Create(int player);
  const std::string& Problem() const { return problem_; }
  const std::string& Name() const { return name_; }
  // Its event node, e.g. /dev/input/event7; empty when it cannot be found.
  const std::string& Node() const { return node_; }

  void WritePad(const PadChange* changes, std::size_t count) override;

 private:
  UinputDevice device_;
  std::string name_;
  std::string node_;
  std::string problem_;
};
