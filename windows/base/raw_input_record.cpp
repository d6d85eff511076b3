#include "raw_input_record.h"

#include "injection_signature.h"

namespace {

// Field offsets in the 32-bit layout of RAWINPUT.
constexpr std::size_t TypeOffset = 0;        // RAWINPUTHEADER.dwType
constexpr std::size_t DeviceOffset = 8;      // RAWINPUTHEADER.hDevice
constexpr std::size_t MakeCodeOffset = 16;   // RAWKEYBOARD.MakeCode
constexpr std::size_t FlagsOffset = 18;      // RAWKEYBOARD.Flags
constexpr std::size_t VKeyOffset = 22;       // RAWKEYBOARD.VKey
constexpr std::size_t MessageOffset = 24;    // RAWKEYBOARD.Message
constexpr std::size_t ExtraInfoOffset = 28;  // RAWKEYBOARD.ExtraInformation
constexpr uint32_t RimTypeKeyboard = 1;

constexpr uint16_t BreakFlag = 0x0001;  // RI_KEY_BREAK: the key was let go
constexpr uint16_t E0Flag = 0x0002;     // RI_KEY_E0: the right Control, among others
constexpr uint16_t RightShiftMakeCode = 0x36;
// WM_KEYUP (0x0101) and WM_SYSKEYUP (0x0105) both have bit 0 set; the
// key-down messages have it clear.
constexpr uint32_t KeyUpMessageBit = 0x0001;

// Windows on x86 is little-endian; reading byte by byte keeps the decoding
// independent of the host and of alignment.
uint32_t Read32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The right Control carries the E0 prefix; the right Shift has a make code
// of its own (some keyboards send a fake Shift with the prefix, so the
// prefix says nothing about Shift).
KeySide SideOf(uint16_t virtualKey, uint16_t flags, uint16_t makeCode) {
  switch (virtualKey) {
    case VK_SHIFT_CODE:
      return makeCode == RightShiftMakeCode ? KeySide::Right : KeySide::Left;
    case VK_CONTROL_CODE:
      return (flags & E0Flag) != 0 ? KeySide::Right : KeySide::Left;
    default:
      return KeySide::Left;
  }
}

}  // namespace

RawInputDecision DecodeRawInputRecord(const uint8_t (&record)[RawInputRecordSize], KeyEvent& event) {
  if (Read32(record + TypeOffset) != RimTypeKeyboard) return RawInputDecision::NotKeyboard;
  if (Read32(record + ExtraInfoOffset) == InjectedKeySignature) return RawInputDecision::OwnInjection;
  const uint16_t flags = Read16(record + FlagsOffset);
  const uint16_t virtualKey = Read16(record + VKeyOffset);
  const uint16_t makeCode = Read16(record + MakeCodeOffset);
  event.Keyboard = Read32(record + DeviceOffset);
  event.VirtualKey = virtualKey;
  event.Pressed = (flags & BreakFlag) == 0;
  event.Released = (Read32(record + MessageOffset) & KeyUpMessageBit) != 0;
  event.Side = SideOf(virtualKey, flags, makeCode);
  event.Code = makeCode;
  return RawInputDecision::Route;
}

bool HasE0Prefix(const uint8_t (&record)[RawInputRecordSize]) {
  return (Read16(record + FlagsOffset) & E0Flag) != 0;
}
