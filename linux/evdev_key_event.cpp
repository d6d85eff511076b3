/*
 * Looks the code up in the key table and fills the router's event only after both checks pass.
 */
#include "evdev_key_event.h"

#include <linux/input-event-codes.h>

#include "key_table.h"

bool ToKeyEvent(uint32_t keyboard, uint16_t evdevCode, int32_t value, KeyEvent& event) {
  if (value < 0 || value > 2) return false;
  const KeyTableRow* row = RowForEvdevCode(evdevCode);
  if (row == nullptr) return false;
  event.Keyboard = keyboard;
  event.VirtualKey = row->VirtualKey;
  event.Pressed = value != 0;
  event.Released = value == 0;
  // Every other code counts as Left, KEY_A as much as KEY_LEFTSHIFT.
  event.Side = evdevCode == KEY_RIGHTSHIFT || evdevCode == KEY_RIGHTCTRL ? KeySide::Right : KeySide::Left;
  event.Code = evdevCode;
  return true;
}
