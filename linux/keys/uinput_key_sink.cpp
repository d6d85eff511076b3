/*
 * Turns virtual-key targets and passed evdev keys into writes on the program's own keyboard.
 * SendTarget and PassKey both end in Hold, which asks holders_ what the change means for the key
 * and writes 1, 2, 0 or nothing.
 */
#include "uinput_key_sink.h"

#include "evdev_keys.h"

UinputKeySink::UinputKeySink(KeyWriter& writer) : writer_(writer) {
  for (unsigned virtualKey = 0; virtualKey < sizeof sent_ / sizeof sent_[0]; ++virtualKey)
    if (const EvdevKey* key = SentEvdevKey(virtualKey)) sent_[virtualKey] = key->EvdevCode;
}

// The mask keeps the index within the 256 entries of sent_: a target of 0x10D reads entry 0x0D.
void UinputKeySink::SendTarget(const KeyEvent& typed, uint16_t target) {
  // A virtual-key code travels as its low byte, as on Windows.
  const uint16_t key = sent_[target & 0xFF];
  if (key != 0) Hold(typed.Keyboard, typed.Code, key, typed.Pressed);
}

void UinputKeySink::PassKey(uint32_t keyboard, uint16_t code, int32_t value) { Hold(keyboard, code, code, value != 0); }

void UinputKeySink::Hold(uint32_t keyboard, uint16_t code, uint16_t key, bool pressed) {
  if (pressed) {
    switch (holders_.Press(keyboard, code, key)) {
      case HolderList::PressResult::Pressed: writer_.WriteKey(key, 1); break;
      // A second typed key that shares the target also lands here, so it goes out as a repeat.
      case HolderList::PressResult::AlreadyDown: writer_.WriteKey(key, 2); break;
      case HolderList::PressResult::NoRoom: break;
    }
  } else if (holders_.Release(keyboard, code, key)) {
    writer_.WriteKey(key, 0);
  }
}

void UinputKeySink::ReleaseKeysOf(uint32_t keyboard) {
  holders_.ReleaseKeyboard(keyboard, &UinputKeySink::WriteRelease, &writer_);
}

void UinputKeySink::ReleaseAllKeys() { holders_.ReleaseAll(&UinputKeySink::WriteRelease, &writer_); }

void UinputKeySink::WriteRelease(void* writer, uint16_t target) {
  static_cast<KeyWriter*>(writer)->WriteKey(target, 0);
}
