#pragma once

#include <cstdint>

#include "key_translator.h"
#include "key_writer.h"
#include "prompt_labels.h"
#include "routing_state.h"
#include "virtual_key_output.h"

// The routing core fed with evdev key events: each key event of a keyboard
// is translated, decided on by the routing, and its target written to the
// program's own keyboard. Also the start-up steps of the prompt.
class KeyboardRouting {
 public:
  KeyboardRouting(RoutingState& state, PromptLabels& labels, KeyWriter& writer)
      : state_(state), labels_(labels), output_(writer), translator_(output_) {}

  // The program has started: "init" shows, and no key counts yet.
  void ShowStart();
  // The start-up wait is over: the prompt asks for player 1 and keys count.
  void Arm();
  // One EV_KEY event of keyboard `device`.
  void OnKeyEvent(uint32_t device, uint16_t evdevCode, int32_t value);
  // Keyboard `device` went away.
  void OnKeyboardGone(uint32_t device);
  // The program ends.
  void ReleaseAllKeys();

 private:
  RoutingState& state_;
  PromptLabels& labels_;
  VirtualKeyOutput output_;
  KeyTranslator translator_;
};
