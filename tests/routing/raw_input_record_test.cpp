/*
 * Checks that DecodeRawInputRecord reads a raw keyboard record from the right byte offsets and
 * tells a key to route from the program's own injection and from other devices. Craft writes each
 * case into a byte buffer, which is decoded into an event prefilled with marker values. A routed
 * record must fill all five fields; any other must leave the event as it was.
 */
#include "raw_input_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "injection_signature.h"

namespace {

// The cases fill these fields in order, so one with six values keeps the make code 0x1C. Type 1 is
// a keyboard, 0 a mouse and 2 another HID device.
struct Record {
  uint32_t Type = 1;
  uint32_t Device = 0;
  uint16_t Flags = 0;
  uint16_t VKey = 0;
  uint32_t Message = 0;
  uint32_t Extra = 0;
  uint16_t MakeCode = 0x1C;
};

// Writes the low bytes of v, lowest first, whatever the host's byte order: 0x0105 in 2 bytes
// becomes 05 01.
void Put(uint8_t* p, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Lays the fields out as the 32-bit RAWINPUT does, with every byte that no
// field covers set to a value that would show if it were read.
void Craft(const Record& r, uint8_t (&buf)[RawInputRecordSize]) {
  std::memset(buf, 0xA5, sizeof buf);
  Put(buf + 0, r.Type, 4);
  Put(buf + 4, 32, 4);  // dwSize
  Put(buf + 8, r.Device, 4);
  Put(buf + 16, r.MakeCode, 2);
  Put(buf + 18, r.Flags, 2);
  // Bytes 20 and 21, the Reserved field, keep the 0xA5 fill, so reading VKey 2 bytes too early
  // gives 0xA5A5.
  Put(buf + 22, r.VKey, 2);
  Put(buf + 24, r.Message, 4);
  Put(buf + 28, r.Extra, 4);
}

struct DecodeCase {
  std::string Name;
  Record In;
  RawInputDecision Decision;
};

// Only the exact signature marks an own injection: with its lowest bit flipped, the record is
// routed.
const std::vector<DecodeCase> DecodeCases = {
    {"KeyDown", {1, 0x00010045, 0, 0x41, 0x0100, 0}, RawInputDecision::Route},
    {"KeypadEnterRelease", {1, 2, 0x0003, 0x0D, 0x0101, 0}, RawInputDecision::Route},
    {"RightShiftKeepsItsMakeCode", {1, 2, 0, 0x10, 0x0100, 0, 0x36}, RawInputDecision::Route},
    {"SysKeyUpWithHighDeviceHandle", {1, 0xFFFFFFF0, 0x0001, 0x0D, 0x0105, 0}, RawInputDecision::Route},
    {"ForeignExtraInformationIsRouted", {1, 2, 0, 0x41, 0x0100, 0x12345678}, RawInputDecision::Route},
    {"NearMissOfTheSignatureIsRouted", {1, 2, 0, 0x41, 0x0100, InjectedKeySignature ^ 1},
     RawInputDecision::Route},
    {"OwnInjectionIsDropped", {1, 2, 0, 0x41, 0x0100, InjectedKeySignature}, RawInputDecision::OwnInjection},
    {"MouseRecordIsDropped", {0, 2, 0, 0x41, 0x0100, 0}, RawInputDecision::NotKeyboard},
    {"HidRecordIsDropped", {2, 2, 0, 0x41, 0x0100, 0}, RawInputDecision::NotKeyboard},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.Name; }

class DecodeRawInputRecordTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeRawInputRecordTest, TakesTheFieldsFromTheirOffsets) {
  const DecodeCase& c = GetParam();
  uint8_t buf[RawInputRecordSize];
  Craft(c.In, buf);
  // These values occur in no case, so a field written for a dropped record shows.
  const RawKeyEvent untouched{0xDEAD, 0xBEEF, 0xCAFE, 0xF00D, 0xFACE};
  RawKeyEvent event = untouched;

  ASSERT_EQ(DecodeRawInputRecord(buf, event), c.Decision);
  if (c.Decision == RawInputDecision::Route) {
    EXPECT_EQ(event.Device, c.In.Device);
    EXPECT_EQ(event.VirtualKey, c.In.VKey);
    EXPECT_EQ(event.Flags, c.In.Flags);
    EXPECT_EQ(event.Message, c.In.Message);
    EXPECT_EQ(event.MakeCode, c.In.MakeCode);
  } else {
    EXPECT_EQ(event.Device, untouched.Device);
    EXPECT_EQ(event.VirtualKey, untouched.VirtualKey);
    EXPECT_EQ(event.Flags, untouched.Flags);
    EXPECT_EQ(event.Message, untouched.Message);
    EXPECT_EQ(event.MakeCode, untouched.MakeCode);
  }
}

INSTANTIATE_TEST_SUITE_P(Records, DecodeRawInputRecordTest, ::testing::ValuesIn(DecodeCases),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
