#include "key_route.h"

#include "evdev_keys.h"

KeyRoute::KeyRoute(const Parts& parts, const RoutingSettings& settings, const PadTables& pads)
    : lines_(parts.Lines),
      terminal_(parts.Lines),
      both_(parts.Window != nullptr ? std::optional<PromptTee>(std::in_place, terminal_, *parts.Window)
                                    : std::nullopt),
      keys_(parts.Keyboard),
      pads_(parts.Pads),
      router_(both_ ? static_cast<PromptLabels&>(*both_) : terminal_, keys_, &pads_),
      grab_(parts.Grab) {
  router_.Use(settings);
  router_.UsePads(pads);
}

RoutedKeyboard& KeyRoute::Admit(uint32_t id, KeyboardDevice& device, std::string controls, bool back) {
  RoutedKeyboard& keyboard = keyboards_.emplace_back(id, device, std::move(controls));
  // Keys held at the open were pressed for the system.
  TakeKeysAsHeld(keyboard);
  // Grabbed before it is said to be back: a key pressed once the line
  // shows is the player's alone.
  ConsiderGrab(keyboard, false);
  if (back) {
    Tell(router_.AwaitingBack(id), "is back.");
    router_.KeyboardBack(id);
  }
  return keyboard;
}

PlayerSet KeyRoute::Gone(RoutedKeyboard& keyboard) {
  // Said before the prompt asks for them again.
  const PlayerSet lost = router_.PlayingOn(keyboard.Id);
  Tell(lost, "went away.");
  router_.KeyboardGone(keyboard.Id);
  keyboards_.remove_if([&keyboard](const RoutedKeyboard& kept) { return &kept == &keyboard; });
  return lost;
}

bool KeyRoute::Hand(RoutedKeyboard& keyboard, const EventBatch& batch) {
  // Read just before the stop, or while it lasted: the system's.
  if (stopped_) return true;
  for (std::size_t i = 0; i < batch.Count; ++i) {
    const input_event& event = batch.Events[i];
    if (EventMicroseconds(event) < keyboard.GoneOnAt) continue;
    if (event.type == EV_SYN && event.code == SYN_DROPPED) {
      // What came since is incomplete and is dropped: the keys that changed
      // meanwhile go as they are now.
      syncing_ = &keyboard;
      const bool synced = keyboard.Device.Resync(keyboard.Keys, &KeyRoute::RouteSynced, this);
      syncing_ = nullptr;
      if (!synced) return false;
      break;
    }
    if (event.type == EV_KEY && keyboard.Keys.Note(event.code, event.value)) Route(keyboard, event);
  }
  ConsiderGrab(keyboard, !batch.ReadAll);
  return true;
}

void KeyRoute::RouteSynced(void* context, uint16_t code, int32_t value) {
  // On a grabbed keyboard the system had none of that: a time after every
  // other tells the grab so.
  auto& route = *static_cast<KeyRoute*>(context);
  RoutedKeyboard& keyboard = *route.syncing_;
  if (!keyboard.Keys.Note(code, value)) return;
  input_event event{};
  event.input_event_sec = INT32_MAX;
  event.type = EV_KEY;
  event.code = code;
  event.value = value;
  route.Route(keyboard, event);
}

void KeyRoute::Route(RoutedKeyboard& keyboard, const input_event& event) {
  KeyEvent key;
  const bool tableTook = ToKeyEvent(keyboard.Id, event.code, event.value, key) && router_.Route(key);
  // Keys the router never sees (the Windows key, media keys) pass too.
  if (keyboard.Grab.ProgramsAlone(event) && !tableTook && event.value >= 0 && event.value <= 2)
    keys_.PassKey(keyboard.Id, event.code, event.value);
}

void KeyRoute::ConsiderGrab(RoutedKeyboard& keyboard, bool eventsWaiting) {
  if (grab_) keyboard.Grab.Consider(ClaimedBy(router_.State(), keyboard.Id), keyboard.Keys.AnyDown(), eventsWaiting, lines_);
}

void KeyRoute::LetGo() {
  keys_.ReleaseAllKeys();
  pads_.ReleaseAll();
}

void KeyRoute::Stop() {
  LetGo();
  for (RoutedKeyboard& keyboard : keyboards_) keyboard.Grab.Release();
  stopped_ = true;
}

void KeyRoute::GoOn() {
  for (RoutedKeyboard& keyboard : keyboards_) {
    // The time first, then the keys: a key that changes in between is both
    // in the keys and among the events after this time, which agree.
    keyboard.GoneOnAt = MonotonicMicroseconds();
    TakeKeysAsHeld(keyboard);
    ConsiderGrab(keyboard, false);
  }
  stopped_ = false;
}

void KeyRoute::TakeKeysAsHeld(RoutedKeyboard& keyboard) {
  uint8_t held[KeyState::ByteCount];
  keyboard.Device.KeysDown(held);
  keyboard.Keys.TakeFromDevice(held);
}

void KeyRoute::Tell(PlayerSet players, const char* what) {
  for (std::size_t i = 0; i < MaxPlayers; ++i)
    if (players.Has(PlayerAt(i)))
      lines_.WriteLine("Player " + std::to_string(NumberOf(PlayerAt(i))) + "'s keyboard " + what);
}
