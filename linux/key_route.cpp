#include "key_route.h"

#include <cstdint>

#include "key_table.h"
#include "grab_timing.h"
#include "keyboard_grab.h"
#include "uinput_key_sink.h"
#include "uinput_pad_sink.h"

bool KeyRoute::Hand(InputKeyboard& keyboard, const InputKeyboard::Batch& batch) {
  for (std::size_t i = 0; i < batch.Count; ++i) {
    const input_event& event = batch.Events[i];
    if (event.type == EV_SYN && event.code == SYN_DROPPED) {
      // What came since is incomplete and is dropped.
      syncing_ = &keyboard;
      const bool synced = keyboard.Resync(&KeyRoute::RouteSynced, this);
      syncing_ = nullptr;
      if (!synced) return false;
      break;
    }
    if (event.type != EV_KEY) continue;
    keyboard.Note(event.code, event.value);
    Route(keyboard, event.code, event.value, InputKeyboard::EventMicroseconds(event));
  }
  if (grab_ != nullptr) grab_->Consider(keyboard, router_.State(), !keyboard.ReadAll());
  return true;
}

void KeyRoute::RouteSynced(void* context, uint16_t code, int32_t value) {
  // The keys changed while the kernel lost events: on a taken keyboard the
  // system had none of that.
  auto& route = *static_cast<KeyRoute*>(context);
  route.Route(*route.syncing_, code, value, INT64_MAX);
}

void KeyRoute::Route(InputKeyboard& keyboard, uint16_t code, int32_t value, int64_t time) {
  KeyEvent event;
  const bool tableTook = ToKeyEvent(keyboard.Id(), code, value, event) && router_.Route(event);
  if (!keyboard.Taken()) return;
  switch (AfterTaking(time, keyboard.TakenAt(), value)) {
    case TakenKey::Pass:
      // Keys the router never sees (the Windows key, media keys) pass too.
      if (!tableTook && value >= 0 && value <= 2) keys_.PassKey(keyboard.Id(), code, value);
      break;
    case TakenKey::SystemHad:
      break;
    case TakenKey::GiveBack:
      keyboard.GiveBack();
      break;
  }
}

void KeyRoute::LetGo() {
  keys_.ReleaseAllKeys();
  if (pads_ != nullptr) pads_->ReleaseAll();
}

void KeyRoute::TakeAgain(InputKeyboard& keyboard) {
  if (grab_ != nullptr) grab_->Consider(keyboard, router_.State(), false);
}
