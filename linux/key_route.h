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

  // Every key and pad control the program holds goes up: the program
  // stops, or ends.
  void LetGo();
  // The program goes on after a stop: the claimed keyboards are taken again
  // once no key on them is down.
  void TakeAgain(InputKeyboard& keyboard);

  Router& Routing() { return router_; }

 private:
  void Route(InputKeyboard& keyboard, uint16_t code, int32_t value, int64_t time);
  static void RouteSynced(void* context, uint16_t code, int32_t value);

  Router& router_;
  UinputKeySink& keys_;
  UinputPadSink* pads_;
  KeyboardGrab* grab_;
  // The keyboard being resynced, for RouteSynced.
  InputKeyboard* syncing_ = nullptr;
};
