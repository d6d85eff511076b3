#include "virtual_key_output.h"

#include "key_table.h"

void VirtualKeyOutput::BeginSourceEvent(uint32_t device, uint16_t sourceCode, bool keyDown) {
  sourceDevice_ = device;
  sourceCode_ = sourceCode;
  sourceDown_ = keyDown;
}

uint32_t VirtualKeyOutput::MapVirtualKeyA(uint32_t uCode, uint32_t uMapType) {
  if (uMapType != MAPVK_VK_TO_VSC_CODE) return 0;
  const KeyTableRow* row = RowForVirtualKey(uCode);
  return row == nullptr ? 0 : row->ScanCode;
}

void VirtualKeyOutput::keybd_event(uint8_t bVk, uint8_t /*bScan*/, uint32_t dwFlags, uint32_t /*dwExtraInfo*/) {
  const KeyTableRow* row = RowForVirtualKey(bVk);
  if (row == nullptr) return;
  const uint16_t target = row->EvdevCode;
  if ((dwFlags & KEYEVENTF_KEYUP_FLAG) == 0) {
    switch (holders_.Press(sourceDevice_, sourceCode_, target)) {
      case TargetHolders::PressResult::Pressed: writer_.WriteKey(target, 1); break;
      case TargetHolders::PressResult::AlreadyDown: writer_.WriteKey(target, 2); break;
      case TargetHolders::PressResult::NoRoom: break;
    }
    return;
  }
  // A release while the player presses a key is the routing letting go of
  // the Shift or Control that the player holds, before that key's target.
  // That key is down on the player's keyboard, not on this one: the kernel
  // would drop the release, and if this keyboard held the same key for
  // another source, the release would wrongly end that one.
  if (sourceDown_) return;
  if (holders_.Release(sourceDevice_, sourceCode_, target)) writer_.WriteKey(target, 0);
}

void VirtualKeyOutput::ReleaseKeysOf(uint32_t device) {
  holders_.ReleaseDevice(device, &VirtualKeyOutput::WriteRelease, &writer_);
}

void VirtualKeyOutput::ReleaseAllKeys() { holders_.ReleaseAll(&VirtualKeyOutput::WriteRelease, &writer_); }

void VirtualKeyOutput::WriteRelease(void* writer, uint16_t target) {
  static_cast<KeyWriter*>(writer)->WriteKey(target, 0);
}
