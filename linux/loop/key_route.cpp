#include "key_route.h"

#include <cstdint>

#include "key_table.h"
#include "keyboard_grab.h"
#include "uinput_key_sink.h"
#include "uinput_pad_sink.h"

bool KeyRoute::Hand(InputKeyboard& keyboard, const InputKeyboard::Batch& batch) {
  // Read just before the stop, or while it lasted: the system's.
  if (stopped_) return true;
  for (std::size_t i = 0; i < batch.Count; ++i) {
    const input_event& event = batch.Events[i];
    if (keyboard.QueuedWhileStopped(event)) continue;
    if (event.type == EV_SYN && event.code == SYN_DROPPED) {
      // What came since is incomplete and is dropped.
      syncing_ = &keyboard;
      const bool synced = keyboard.Resync(&KeyRoute::RouteSynced, this);
      syncing_ = nullptr;
      if (!synced) return false;
      break;
    }
    if (event.type != EV_KEY) continue;
    if (keyboard.Note(event.code, event.value)) Route(keyboard, event);
  }
  if (grab_ != nullptr) grab_->Consider(keyboard, router_.State(), !keyboard.ReadAll());
  return true;
}

void KeyRoute::RouteSynced(void* context, uint16_t code, int32_t value) {
  // The keys changed while the kernel lost events: on a taken keyboard the
  // system had none of that.
  auto& route = *static_cast<KeyRoute*>(context);
  input_event event{};
  event.input_event_sec = INT32_MAX;
  event.type = EV_KEY;
  event.code = code;
  event.value = value;
  route.Route(*route.syncing_, event);
}

void KeyRoute::Route(InputKeyboard& keyboard, const input_event& event) {
  KeyEvent key;
  const bool tableTook = ToKeyEvent(keyboard.Id(), event.code, event.value, key) && router_.Route(key);
  if (!keyboard.Taken()) return;
  const bool programsAlone = keyboard.AfterTaking(event) == TakenKey::Pass;
  // Keys the router never sees (the Windows key, media keys) pass too.
  if (programsAlone && !tableTook && event.value >= 0 && event.value <= 2)
    keys_.PassKey(keyboard.Id(), event.code, event.value);
}

void KeyRoute::LetGo() {
  keys_.ReleaseAllKeys();
  if (pads_ != nullptr) pads_->ReleaseAll();
}

void KeyRoute::Stop() {
  LetGo();
  stopped_ = true;
}

void KeyRoute::GoOn(InputKeyboard& keyboard) {
  keyboard.GoOn();
  if (grab_ != nullptr) grab_->Consider(keyboard, router_.State(), false);
}

void KeyRoute::Admit(InputKeyboard& keyboard) {
  if (grab_ != nullptr) grab_->Consider(keyboard, router_.State(), false);
}
