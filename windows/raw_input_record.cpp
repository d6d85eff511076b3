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

// Windows on x86 is little-endian; reading byte by byte keeps the decoding
// independent of the host and of alignment.
uint32_t Read32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

RawInputDecision DecodeRawInputRecord(const uint8_t (&record)[RawInputRecordSize], RawKeyEvent& event) {
  if (Read32(record + TypeOffset) != RimTypeKeyboard) return RawInputDecision::NotKeyboard;
  if (Read32(record + ExtraInfoOffset) == InjectedKeySignature) return RawInputDecision::OwnInjection;
  event.Device = Read32(record + DeviceOffset);
  event.Flags = Read16(record + FlagsOffset);
  event.VirtualKey = Read16(record + VKeyOffset);
  event.Message = Read32(record + MessageOffset);
  event.MakeCode = Read16(record + MakeCodeOffset);
  return RawInputDecision::Route;
}
