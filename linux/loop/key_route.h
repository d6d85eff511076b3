#pragma once

#include <cstdint>

#include "input_keyboard.h"
#include "router.h"

class KeyboardGrab;
class UinputKeySink;
class UinputPadSink;

// The way of a key, from a keyboard's read to the program's own keyboard
// and pads: the router decides it, a taken keyboard's keys that no table
// took pass on as typed, and a claimed keyboard is taken once it may be.
// One thread at a time: the event loop holds it behind its lock.
class KeyRoute {
 public:
  // `pads` and `grab` may be missing (nullptr).
  KeyRoute(Router& router, UinputKeySink& keys, UinputPadSink* pads, KeyboardGrab* grab)
      : router_(router), keys_(keys), pads_(pads), grab_(grab) {}

  // What one read of `keyboard` gave. False when the device is gone.
  bool Hand(InputKeyboard& keyboard, const InputKeyboard::Batch& batch);

  // Every key and pad control the program holds goes up: the program ends.
  void LetGo();
  // The program stops: everything goes up, and nothing is routed or sent
  // until it goes on. The caller gives every keyboard back.
  void Stop();
  // The program goes on after a stop, for each keyboard in turn: what it
  // queued meanwhile is dropped, its keys are taken as the device holds
  // them, and a claimed one is taken again once no key on it is down.
  void GoOn(InputKeyboard& keyboard);
  // Then routing goes on.
  void Resume() { stopped_ = false; }
  // A keyboard just opened: a player's keyboard that came back is taken at
  // once when no key on it is down.
  void Admit(InputKeyboard& keyboard);

  Router& Routing() { return router_; }

 private:
  void Route(InputKeyboard& keyboard, const input_event& event);
  static void RouteSynced(void* context, uint16_t code, int32_t value);

  Router& router_;
  UinputKeySink& keys_;
  UinputPadSink* pads_;
  KeyboardGrab* grab_;
  bool stopped_ = false;
  // The keyboard being resynced, for RouteSynced.
  InputKeyboard* syncing_ = nullptr;
};
