#pragma once

#include <cstdint>
#include <vector>

#include "line_sink.h"
#include "routing_state.h"

class InputKeyboard;

// Takes each claimed keyboard for the program alone (grab=1 or --grab)
// once it may: every key up, every event read. A keyboard that moves a
// pointer too, or has a wheel or a dial, is left to the system, with one
// line that says what it has.
class KeyboardGrab {
 public:
  explicit KeyboardGrab(LineSink& notices) : notices_(notices) {}

  // After the events of `keyboard` were handed on, or when the program goes
  // on after a stop, or when it was just opened (`eventsWaiting` unknown:
  // false).
  void Consider(InputKeyboard& keyboard, const RoutingState& state, bool eventsWaiting);

 private:
  LineSink& notices_;
  // The keyboards whose other controls were told of.
  std::vector<uint32_t> told_;
};
