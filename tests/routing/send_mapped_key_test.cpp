#include "send_mapped_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "injection_signature.h"
#include "key_maps.h"
#include "routing_recorders.h"

namespace {

constexpr uint32_t Sig = InjectedKeySignature;

uint32_t Scan(uint32_t code) { return RecordingKeyOutput::ScanFor(code) & 0xFF; }

// The scan-code query for `code` followed by the event that uses it.
std::vector<OutputCall> Event(uint16_t code, uint32_t flags) {
  return {{OutputCall::MapVirtualKey, code, 0, 0, 0},
          {OutputCall::KeybdEvent, code & 0xFFu, Scan(code), flags, Sig}};
}

std::vector<OutputCall> Then(std::vector<OutputCall> a, const std::vector<OutputCall>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct OutputCase {
  std::string Name;
  uint16_t Source;  // mapped in player 1's table unless 0
  uint16_t Target;
  uint16_t Key;
  bool KeyDown;
  std::vector<OutputCall> Expected;
  KeySide Side = KeySide::Left;
};

const std::vector<OutputCase> OutputCases = {
    {"UnmappedPressSendsNothing", 0, 0, 'A', true, {}},
    {"UnmappedReleaseSendsNothing", 0, 0, 'A', false, {}},
    {"UnmappedShiftSendsNoRelease", 0, 0, 16, true, {}},
    {"ZeroTargetSendsNothingDown", 'A', 0, 'A', true, {}},
    {"ZeroTargetSendsNothingUp", 'A', 0, 'A', false, {}},
    {"ZeroTargetShiftSendsNothing", 16, 0, 16, true, {}},
    {"PlainPress", 'A', 'B', 'A', true, Event('B', 0)},
    {"PlainRelease", 'A', 'B', 'A', false, Event('B', 2)},
    // The release of a held Shift or Control names the side the player holds:
    // the left ones without the extended flag, the right Control with it, the
    // right Shift with it and by its own code (and so its own scan code).
    {"LeftShiftPressReleasesShiftFirst", 16, 65, 16, true, Then(Event(16, 2), Event(65, 0))},
    {"RightShiftPressReleasesRightShiftFirst", 16, 65, 16, true, Then(Event(0xA1, 3), Event(65, 0)),
     KeySide::Right},
    {"LeftControlPressReleasesControlFirst", 17, 'X', 17, true, Then(Event(17, 2), Event('X', 0))},
    {"RightControlPressReleasesExtendedControlFirst", 17, 'X', 17, true, Then(Event(17, 3), Event('X', 0)),
     KeySide::Right},
    {"ShiftReleaseSendsTargetReleaseAlone", 16, 65, 16, false, Event(65, 2)},
    {"RightControlReleaseSendsTargetReleaseAlone", 17, 'X', 17, false, Event('X', 2), KeySide::Right},
    {"AltPressIsPlain", 18, 'X', 18, true, Event('X', 0)},
    {"LeftShiftPressIsPlain", 160, 'X', 160, true, Event('X', 0)},
    {"RightShiftPressIsPlain", 161, 'X', 161, true, Event('X', 0)},
    {"LeftControlPressIsPlain", 162, 'X', 162, true, Event('X', 0)},
    {"RightControlPressIsPlain", 163, 'X', 163, true, Event('X', 0)},
    // 0x0110 has the low byte of Shift but is not Shift.
    {"HighCodeWithShiftsLowByteIsPlain", 0x0110, 'X', 0x0110, true, Event('X', 0)},
    {"TargetAbove255SendsLowByteAndAsksWholeCode", 'A', 0x0141, 'A', true, Event(0x0141, 0)},
    {"TargetWithLowByte0IsStillSent", 'A', 0x0100, 'A', true, Event(0x0100, 0)},
    {"KeyMappedOntoItself", 'A', 'A', 'A', true, Event('A', 0)},
    {"ExtendedTargetGoesWithoutExtendedFlag", 'A', 0x25 /* VK_LEFT */, 'A', true, Event(0x25, 0)},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.Name; }

class SendMappedKeyTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(SendMappedKeyTest, InjectsExactlyTheseEvents) {
  const OutputCase& c = GetParam();
  ClearKeyMaps();
  if (c.Source != 0) {
    ASSERT_TRUE(WriteKeyMapSlot(true, 0, c.Source, c.Target));
  }
  RecordingKeyOutput output;
  SendMappedKey(output, c.Key, true, c.KeyDown, c.Side);
  EXPECT_EQ(output.Calls, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Output, SendMappedKeyTest, ::testing::ValuesIn(OutputCases),
                         [](const auto& info) { return info.param.Name; });

TEST(SendMappedKeyPlayers, EachPlayerSendsFromOwnTable) {
  ClearKeyMaps();
  WriteKeyMapSlot(true, 0, 'A', 'P');
  WriteKeyMapSlot(false, 0, 'A', 'Q');
  RecordingKeyOutput output;
  SendMappedKey(output, 'A', true, true, KeySide::Left);
  SendMappedKey(output, 'A', false, true, KeySide::Left);
  EXPECT_EQ(output.Calls, Then(Event('P', 0), Event('Q', 0)));
}

TEST(SendMappedKeyPlayers, RepeatedPressesRepeatTheModifierRelease) {
  ClearKeyMaps();
  WriteKeyMapSlot(false, 4, 17, 'K');
  RecordingKeyOutput output;
  SendMappedKey(output, 17, false, true, KeySide::Left);
  SendMappedKey(output, 17, false, true, KeySide::Left);
  SendMappedKey(output, 17, false, false, KeySide::Left);
  EXPECT_EQ(output.Calls,
            Then(Then(Then(Event(17, 2), Event('K', 0)), Then(Event(17, 2), Event('K', 0))), Event('K', 2)));
}

}  // namespace
