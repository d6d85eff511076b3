#include "uinput_key_sink.h"

#include "key_table.h"

void UinputKeySink::SendTarget(const KeyEvent& typed, uint16_t target) {
  // A virtual-key code travels as its low byte, as on Windows.
  const KeyTableRow* row = RowForVirtualKey(target & 0xFF);
  if (row == nullptr) return;
  Hold(typed.Keyboard, typed.Code, row->EvdevCode, typed.Pressed);
}

void UinputKeySink::PassKey(uint32_t keyboard, uint16_t code, int32_t value) { Hold(keyboard, code, code, value != 0); }

void UinputKeySink::Hold(uint32_t keyboard, uint16_t source, uint16_t key, bool pressed) {
  if (pressed) {
    switch (holders_.Press(keyboard, source, key)) {
      case TargetHolders::PressResult::Pressed: writer_.WriteKey(key, 1); break;
      case TargetHolders::PressResult::AlreadyDown: writer_.WriteKey(key, 2); break;
      case TargetHolders::PressResult::NoRoom: break;
    }
  } else if (holders_.Release(keyboard, source, key)) {
    writer_.WriteKey(key, 0);
  }
}

void UinputKeySink::ReleaseKeysOf(uint32_t keyboard) {
  holders_.ReleaseDevice(keyboard, &UinputKeySink::WriteRelease, &writer_);
}

void UinputKeySink::ReleaseAllKeys() { holders_.ReleaseAll(&UinputKeySink::WriteRelease, &writer_); }

void UinputKeySink::WriteRelease(void* writer, uint16_t target) {
  static_cast<KeyWriter*>(writer)->WriteKey(target, 0);
}
