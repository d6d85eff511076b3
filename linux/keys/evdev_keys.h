#pragma once

#include <cstddef>
#include <cstdint>

#include "key_event.h"

// The keys the Linux program knows, each an evdev code and the Windows
// virtual-key code it stands for: the settings file speaks in virtual-key
// codes, the kernel in evdev codes. (A player's table is another thing: the
// keys a player's keys send.)
//
// Which way a row is used: most keys are the same key both ways, but
// Windows reports both Shifts as one code and has codes for the left and
// right keys that only a program sends.
enum class KeyUse : uint8_t {
  Both,         // a key pressed reports this code, and this code is sent as this key
  PressedOnly,  // a key pressed reports this code; the code is sent as another row's key
  SentOnly,     // this code is sent as this key; no key pressed reports it
};

struct EvdevKey {
  uint16_t EvdevCode;   // KEY_ code of linux/input-event-codes.h
  uint16_t VirtualKey;  // Windows virtual-key code, as the settings file writes it
  KeyUse Use;
};

struct EvdevKeyList {
  const EvdevKey* Begin;
  const EvdevKey* End;
  const EvdevKey* begin() const { return Begin; }
  const EvdevKey* end() const { return End; }
  std::size_t size() const { return static_cast<std::size_t>(End - Begin); }
};

// Every row: the keys players use on a US keyboard.
EvdevKeyList EvdevKeys();

// The row of a key pressed on a keyboard, or nullptr for a key that the
// program does not route.
const EvdevKey* TypedEvdevKey(unsigned evdevCode);

// The row of the key sent for a virtual-key code, or nullptr for a code that
// has no key here.
const EvdevKey* SentEvdevKey(unsigned virtualKey);

// Turns one evdev key event of keyboard `keyboard` into the router's key
// event. Values 1 (press) and 2 (auto-repeat) are presses, 0 a release.
// Returns false, and leaves `event` alone, for a key the table does not hold
// or any other value.
bool ToKeyEvent(uint32_t keyboard, uint16_t evdevCode, int32_t value, KeyEvent& event);
