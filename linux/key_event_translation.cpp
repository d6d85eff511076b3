/*
 * Builds a raw input style event from the key table's row, writing nothing until both checks have
 * passed.
 */
#include "key_event_translation.h"

#include "key_table.h"

bool TranslateKeyEvent(uint32_t device, uint16_t evdevCode, int32_t value, RawKeyEvent& event) {
  if (value < 0 || value > 2) return false;
  const KeyTableRow* row = RowForEvdevCode(evdevCode);
  if (row == nullptr) return false;
  const bool released = value == 0;
  event.Device = device;
  event.VirtualKey = row->VirtualKey;
  // The release of an E0 key carries both flags; a repeat gets the same flags as its press.
  event.Flags = static_cast<uint16_t>((released ? RawKeyBreakFlag : 0) | (row->E0 ? RawKeyE0Flag : 0));
  event.Message = released ? WM_KEYUP_MESSAGE : WM_KEYDOWN_MESSAGE;
  event.MakeCode = row->ScanCode;
  return true;
}
