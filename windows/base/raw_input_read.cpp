/*
 * Fetches the record behind a WM_INPUT message in one call, without asking for its size first. The
 * compile-time checks stop any build whose RAWINPUT differs from the layout the decoder assumes,
 * such as a 64-bit one, where the device handle widens the header.
 */
#include "raw_input_read.h"

#include <cstddef>

// The record is decoded from fixed offsets of the 32-bit layout; hold them
// against the system's own declarations.
static_assert(sizeof(RAWINPUT) == RawInputRecordSize, "one record fits the read buffer");
static_assert(sizeof(RAWINPUTHEADER) == RawInputHeaderSize, "header size");
static_assert(offsetof(RAWINPUT, header.dwType) == 0, "dwType");
static_assert(offsetof(RAWINPUT, header.hDevice) == 8, "hDevice");
static_assert(offsetof(RAWINPUT, data.keyboard.MakeCode) == 16, "MakeCode");
static_assert(offsetof(RAWINPUT, data.keyboard.Flags) == 18, "Flags");
static_assert(offsetof(RAWINPUT, data.keyboard.VKey) == 22, "VKey");
static_assert(offsetof(RAWINPUT, data.keyboard.Message) == 24, "Message");
static_assert(offsetof(RAWINPUT, data.keyboard.ExtraInformation) == 28, "ExtraInformation");
static_assert(RI_KEY_BREAK == 1 && RI_KEY_E0 == 2, "the flags the decoding reads");
static_assert(sizeof(RAWINPUTDEVICE) == 12, "registration record size");

bool ReadRawInputRecord(RawInputSource& source, LPARAM lParam, uint8_t (&record)[RawInputRecordSize]) {
  // `record` is a reference to an array, so sizeof gives 40, not a pointer's size.
  UINT size = sizeof record;
  // A mouse record that fits also counts as success; the decoder sorts it out by type.
  return source.GetRawInputData(reinterpret_cast<HRAWINPUT>(lParam), RID_INPUT, record, &size,
                                RawInputHeaderSize) != static_cast<UINT>(-1);
}
