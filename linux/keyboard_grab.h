#pragma once

#include "key_passage.h"
#include "routing_state.h"

class InputKeyboard;

// Takes each claimed keyboard for the program alone (grab=1 or --grab)
// once it may: every key up, every event read.
class KeyboardGrab {
 public:
  explicit KeyboardGrab(KeyPassage& passage) : passage_(passage) {}

  // After the events of `keyboard` were handed to the router.
  void AfterEvents(InputKeyboard& keyboard, const RoutingState& state);

 private:
  KeyPassage& passage_;
};
