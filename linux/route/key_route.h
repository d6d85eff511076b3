#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>

#include "event_batch.h"
#include "guarded.h"
#include "key_state.h"
#include "keyboard_device.h"
#include "keyboard_grab.h"
#include "line_sink.h"
#include "pad_writer.h"
#include "player.h"
#include "prompt_tee.h"
#include "router.h"
#include "terminal_prompt.h"
#include "uinput_key_sink.h"
#include "uinput_pad_sink.h"

// What the route keeps of one keyboard: its keys, its grab, and what it
// queued while the program stood still.
struct RoutedKeyboard {
  RoutedKeyboard(uint32_t id, KeyboardDevice& device, std::string controls)
      : Id(id), Device(device), Grab(device, std::move(controls)) {}

  const uint32_t Id;  // the routing's name for it: 1, 2, 3 and on
  KeyboardDevice& Device;
  KeyState Keys;
  KeyboardGrab Grab;
  // Its events of an earlier time were queued while the program stood
  // still: they were the system's.
  int64_t GoneOnAt = 0;
};

// The way of a key, from a keyboard's read to the program's own keyboard
// and pads: each event notes itself in its keyboard's keys, the router
// decides it, a grabbed keyboard's keys that no table took pass on as
// typed, and a claimed keyboard is grabbed once it may be. It owns all it
// drives (the router, what it sends to, the prompts, every keyboard's
// record) and lives behind the one lock that the readers and the main
// thread share (Guarded<KeyRoute>): nothing of it is reached without it.
class KeyRoute {
 public:
  struct Parts {
    KeyWriter& Keyboard;                 // the program's own keyboard
    PadWriter* const (&Pads)[MaxPlayers];  // each player's pad, nullptr for none
    LineSink& Lines;                     // the prompt as lines, and what becomes of keyboards
    PromptLabels* Window;                // the window's labels too, or nullptr
    bool Grab;                           // grab=1 or --grab
  };
  KeyRoute(const Parts& parts, const RoutingSettings& settings, const PadTables& pads);
  KeyRoute(const KeyRoute&) = delete;
  KeyRoute& operator=(const KeyRoute&) = delete;

  // "init", then, once the start-up wait is over, the prompt for player 1.
  void ShowStart() { router_.ShowStart(); }
  void Arm() { router_.Arm(); }

  // A keyboard just opened, known to the routing as `id`: its keys are as
  // the device holds them, every one of them the system's. A player's
  // keyboard that came back (`back`) is grabbed at once when no key on it
  // is down, before its players are told and have it again. The record is
  // kept until Gone.
  RoutedKeyboard& Admit(uint32_t id, KeyboardDevice& device, std::string controls, bool back);
  // The keyboard went away: what it held is let go, and its players (said
  // to them, and returned) are asked for a keyboard again.
  PlayerSet Gone(RoutedKeyboard& keyboard);

  // What one read of `keyboard` gave. False when the device is gone.
  bool Hand(RoutedKeyboard& keyboard, const EventBatch& batch);

  // Every key and pad control the program holds goes up: the program ends.
  void LetGo();
  // The program stops: everything goes up, every keyboard is given back,
  // and nothing is routed or sent until it goes on.
  void Stop();
  // It goes on: what each keyboard queued meanwhile is dropped, its keys
  // are taken as its device holds them, and a claimed one is grabbed again
  // once no key on it is down.
  void GoOn();

 private:
  void Route(RoutedKeyboard& keyboard, const input_event& event);
  static void RouteSynced(void* context, uint16_t code, int32_t value);
  void ConsiderGrab(RoutedKeyboard& keyboard, bool eventsWaiting);
  // The keyboard's keys as its device holds them now, each the system's.
  void TakeKeysAsHeld(RoutedKeyboard& keyboard);
  // Which player, never which key.
  void Tell(PlayerSet players, const char* what);

  LineSink& lines_;
  TerminalPrompt terminal_;
  std::optional<PromptTee> both_;
  UinputKeySink keys_;
  UinputPadSink pads_;
  Router router_;
  const bool grab_;
  bool stopped_ = false;
  std::list<RoutedKeyboard> keyboards_;
  // The keyboard being resynced, for RouteSynced.
  RoutedKeyboard* syncing_ = nullptr;
};

// One keyboard's way into the route: its reader hands each read here, and
// the route takes it behind the lock.
class KeyboardRoute final : public BatchHandler {
 public:
  KeyboardRoute(Guarded<KeyRoute>& route, RoutedKeyboard& keyboard) : route_(route), keyboard_(keyboard) {}
  bool Hand(const EventBatch& batch) override { return route_.Hold()->Hand(keyboard_, batch); }

 private:
  Guarded<KeyRoute>& route_;
  RoutedKeyboard& keyboard_;
};
