#pragma once

#include <cstdint>

#include "holder_list.h"
#include "key_sink.h"
#include "key_writer.h"

// What the router sends, pressed and let go on the program's own keyboard.
// The kernel drops a press of a key that is down and a release of a key that
// is up on that keyboard, so each target key is pressed once, repeated while
// any typed key holds it, and released when the last one lets go. The typed
// key is the pair of keyboard and evdev code, so that the auto-repeat of one
// key is no second holder and the two Enter keys are two.
//
// The keys of a keyboard grabbed for the program alone that no table takes
// pass through the same holders, so that a key both passed and sent for
// another key stays down until both let go.
class UinputKeySink final : public KeySink {
 public:
  explicit UinputKeySink(KeyWriter& writer);

  void SendTarget(const KeyEvent& typed, uint16_t target) override;
  void ReleaseKeysOf(uint32_t keyboard) override;
  // A key of a keyboard grabbed for the program alone that no table took
  // goes out as typed: evdev key `code` with value 1 (press), 2 (repeat) or
  // 0.
  void PassKey(uint32_t keyboard, uint16_t code, int32_t value);

  // The program stops or ends: nothing may stay down on its keyboard.
  void ReleaseAllKeys();

 private:
  static void WriteRelease(void* writer, uint16_t target);
  void Hold(uint32_t keyboard, uint16_t code, uint16_t key, bool pressed);

  KeyWriter& writer_;
  HolderList holders_;
  // The evdev key sent for each virtual-key code, 0 for a code with none:
  // read from the key list once, so that a key sent costs one index.
  uint16_t sent_[256] = {};
};
