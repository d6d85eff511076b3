/*
 * Turns evdev events into routed key events and moves the prompt from start to armed.
 */
#include "keyboard_routing.h"

#include "key_event_translation.h"
#include "route_raw_key_event.h"

void KeyboardRouting::ShowStart() { labels_.ShowLabel(PromptLabel::text0); }

void KeyboardRouting::Arm() {
  labels_.HideLabel(PromptLabel::text0);
  labels_.ShowLabel(PromptLabel::text1a);
  labels_.ShowLabel(PromptLabel::text1b);
  state_.InputArmed = true;
}

void KeyboardRouting::OnKeyEvent(uint32_t device, uint16_t evdevCode, int32_t value) {
  RawKeyEvent event{};
  if (!TranslateKeyEvent(device, evdevCode, value, event)) return;
  // Must precede the routing, whose translator writes to this same output. A repeat (value 2)
  // counts as down, like a press.
  output_.BeginSourceEvent(device, evdevCode, value != 0);
  RouteRawKeyEvent(state_, event, labels_, translator_);
}

void KeyboardRouting::OnKeyboardGone(uint32_t device) { output_.ReleaseKeysOf(device); }

void KeyboardRouting::ReleaseAllKeys() { output_.ReleaseAllKeys(); }
