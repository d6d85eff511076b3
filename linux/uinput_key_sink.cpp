/*
 * Turns routed key events into evdev writes: 1 for a press, 2 for a repeat, 0 for a release. The
 * holders, told the keyboard and source code behind each target, decide which write is due, if
 * any.
 */
#include "uinput_key_sink.h"

#include "key_table.h"

void UinputKeySink::SendTarget(const KeyEvent& typed, Player, uint16_t target) {
  // A virtual-key code travels as its low byte, as on Windows.
  const KeyTableRow* row = RowForVirtualKey(target & 0xFF);
  if (row == nullptr) return;
  const uint16_t key = row->EvdevCode;
  if (typed.Pressed) {
    switch (holders_.Press(typed.Keyboard, typed.Code, key)) {
      case TargetHolders::PressResult::Pressed: writer_.WriteKey(key, 1); break;
      case TargetHolders::PressResult::AlreadyDown: writer_.WriteKey(key, 2); break;
      case TargetHolders::PressResult::NoRoom: break;
    }
  } else if (holders_.Release(typed.Keyboard, typed.Code, key)) {
    writer_.WriteKey(key, 0);
  }
}

void UinputKeySink::ReleaseKeysOf(uint32_t keyboard) {
  holders_.ReleaseDevice(keyboard, &UinputKeySink::WriteRelease, &writer_);
}

void UinputKeySink::ReleaseAllKeys() { holders_.ReleaseAll(&UinputKeySink::WriteRelease, &writer_); }

// The cast is unchecked, so both release methods must pass the address of a KeyWriter as the
// context.
void UinputKeySink::WriteRelease(void* writer, uint16_t target) {
  static_cast<KeyWriter*>(writer)->WriteKey(target, 0);
}
