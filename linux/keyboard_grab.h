#pragma once

#include <cstdint>
#include <vector>

#include "line_sink.h"
#include "routing_state.h"

class InputKeyboard;

// Takes each claimed keyboard for the program alone (grab=1 or --grab)
// once it may: every key up, every event read. A keyboard that moves a
// pointer too is left to the system, with one line that says so.
class KeyboardGrab {
 public:
  explicit KeyboardGrab(LineSink& notices) : notices_(notices) {}

  // After the events of `keyboard` were handed on, or when the program goes
  // on after a stop (`eventsWaiting` unknown: false).
  void Consider(InputKeyboard& keyboard, const RoutingState& state, bool eventsWaiting);

 private:
  LineSink& notices_;
  // The keyboards whose pointer was told of.
  std::vector<uint32_t> told_;
};
