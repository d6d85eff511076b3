/*
 * Checks how a raw keyboard record is decoded from its bytes into a KeyEvent. Both table-driven
 * tests build a Record, let Craft write it into a buffer at fixed offsets, and pass that buffer to
 * DecodeRawInputRecord. The first table covers the decision and the copied fields, and that a
 * dropped record leaves the event as it was. The second covers which side of a key pair is
 * reported, along with HasE0Prefix.
 */
#include "raw_input_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "injection_signature.h"

namespace {

// The cases fill this by position, so the order of the fields matters. MakeCode stands last so
// that a case that doesn't care can leave it out and get 0x1C.
struct Record {
  uint32_t Type = 1;
  uint32_t Device = 0;
  uint16_t Flags = 0;
  uint16_t VKey = 0;
  uint32_t Message = 0;
  uint32_t Extra = 0;
  uint16_t MakeCode = 0x1C;
};

// Writes the lowest byte first, as Windows lays out integers: 0x0105 in two bytes becomes 05 01.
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
  // Bytes 12 to 15 before this field, and 20 and 21 after it, keep the 0xA5 filling, so a decoder
  // reading at a wrong offset gets a wrong value.
  Put(buf + 16, r.MakeCode, 2);
  Put(buf + 18, r.Flags, 2);
  Put(buf + 22, r.VKey, 2);
  Put(buf + 24, r.Message, 4);
  Put(buf + 28, r.Extra, 4);
}

// The test reads Pressed and Released only when Decision is Route; dropped cases leave them at
// their defaults.
struct DecodeCase {
  std::string Name;
  Record In;
  RawInputDecision Decision;
  bool Pressed = true;    // for Route
  bool Released = false;  // for Route
};

// Bit 0 of Flags marks a break and clears Pressed; the messages 0x0101 and 0x0105 set Released.
// KeypadEnterRelease has Flags 0x0003, so bit 0 is set, and message 0x0101: Pressed is false and
// Released true.
const std::vector<DecodeCase> DecodeCases = {
    {"KeyDown", {1, 0x00010045, 0, 0x41, 0x0100, 0}, RawInputDecision::Route, true, false},
    {"KeypadEnterRelease", {1, 2, 0x0003, 0x0D, 0x0101, 0}, RawInputDecision::Route, false, true},
    {"RightShiftKeepsItsMakeCode", {1, 2, 0, 0x10, 0x0100, 0, 0x36}, RawInputDecision::Route, true, false},
    {"SysKeyUpWithHighDeviceHandle", {1, 0xFFFFFFF0, 0x0001, 0x0D, 0x0105, 0}, RawInputDecision::Route, false,
     true},
    {"SysKeyDown", {1, 2, 0, 0x12, 0x0104, 0, 0x38}, RawInputDecision::Route, true, false},
    // Each from its own field: the break flag for the sending, the message
    // for the claim of a keyboard.
    {"BreakFlagWithAKeyDownMessage", {1, 2, 0x0001, 0x0D, 0x0100, 0}, RawInputDecision::Route, false, false},
    {"KeyUpMessageWithoutBreakFlag", {1, 2, 0, 0x0D, 0x0101, 0}, RawInputDecision::Route, true, true},
    {"ForeignExtraInformationIsRouted", {1, 2, 0, 0x41, 0x0100, 0x12345678}, RawInputDecision::Route, true, false},
    {"NearMissOfTheSignatureIsRouted", {1, 2, 0, 0x41, 0x0100, InjectedKeySignature ^ 1},
     RawInputDecision::Route, true, false},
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
  // Starting values that a dropped record must leave in place. Right is chosen for the side
  // because the dropped cases carry key 0x41, for which a decoded side would be Left.
  const KeyEvent untouched{0xDEAD, 0xBEEF, false, false, KeySide::Right, 0xFACE};
  KeyEvent event = untouched;

  // A wrong decision ends the test here, since it would make the field checks below meaningless.
  ASSERT_EQ(DecodeRawInputRecord(buf, event), c.Decision);
  if (c.Decision == RawInputDecision::Route) {
    EXPECT_EQ(event.Keyboard, c.In.Device);
    EXPECT_EQ(event.VirtualKey, c.In.VKey);
    EXPECT_EQ(event.Pressed, c.Pressed);
    EXPECT_EQ(event.Released, c.Released);
    EXPECT_EQ(event.Code, c.In.MakeCode);
  } else {
    EXPECT_EQ(event.Keyboard, untouched.Keyboard);
    EXPECT_EQ(event.VirtualKey, untouched.VirtualKey);
    EXPECT_EQ(event.Pressed, untouched.Pressed);
    EXPECT_EQ(event.Released, untouched.Released);
    EXPECT_EQ(event.Side, untouched.Side);
    EXPECT_EQ(event.Code, untouched.Code);
  }
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Records, DecodeRawInputRecordTest, ::testing::ValuesIn(DecodeCases),
                         [](const auto& info) { return info.param.Name; });

struct SideCase {
  std::string Name;
  uint16_t VirtualKey;
  uint16_t Flags;
  uint16_t MakeCode;
  KeySide Side;
};

// Shift (16) takes its side from make code 0x36, Control (17) from bit 1 of Flags, and other keys
// are Left whatever they carry. RightControlReleased has Flags 3, which is break 1 plus E0 2, and
// so is still Right.
const std::vector<SideCase> SideCases = {
    {"LeftShift", 16, 0, 0x2A, KeySide::Left},
    {"RightShiftByMakeCode", 16, 0, 0x36, KeySide::Right},
    {"RightShiftReleased", 16, 1, 0x36, KeySide::Right},
    // Some keyboards send a fake Shift with the E0 prefix; only the make
    // code tells the right Shift.
    {"ShiftWithE0IsStillLeft", 16, 2, 0x2A, KeySide::Left},
    {"LeftControl", 17, 0, 0x1D, KeySide::Left},
    {"RightControlByE0", 17, 2, 0x1D, KeySide::Right},
    {"RightControlReleased", 17, 3, 0x1D, KeySide::Right},
    {"ControlWithShiftsMakeCodeIsLeft", 17, 0, 0x36, KeySide::Left},
    {"OtherKeysWithBothMarksAreLeft", 'A', 2, 0x36, KeySide::Left},
    {"RightAltIsNoSideOfAPair", 18, 2, 0x38, KeySide::Left},
};

void PrintTo(const SideCase& c, std::ostream* os) { *os << c.Name; }

class KeySideTest : public ::testing::TestWithParam<SideCase> {};

TEST_P(KeySideTest, TellsTheHeldSide) {
  const SideCase& c = GetParam();
  uint8_t buf[RawInputRecordSize];
  // The message stays at key down even for the released cases, so only key, flags and make code
  // vary.
  Craft({1, 7, c.Flags, c.VirtualKey, 0x0100, 0, c.MakeCode}, buf);
  KeyEvent event{};
  ASSERT_EQ(DecodeRawInputRecord(buf, event), RawInputDecision::Route);
  EXPECT_EQ(event.Side, c.Side);
  // Reads the same buffer, so the prefix is checked apart from the side: ShiftWithE0IsStillLeft
  // has the prefix and yet is Left.
  EXPECT_EQ(HasE0Prefix(buf), (c.Flags & 2) != 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeySideTest, ::testing::ValuesIn(SideCases),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
