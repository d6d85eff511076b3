#include "injected_key_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "injection_signature.h"
#include "key_writer_recorder.h"
#include "router.h"

namespace {

constexpr uint32_t Sig = InjectedKeySignature;

uint32_t Scan(uint32_t code) { return RecordingKeyWriter::ScanFor(code) & 0xFF; }

// The scan-code query for `code` followed by the event that uses it.
std::vector<KeyWriterCall> Event(uint16_t code, uint32_t flags) {
  return {{KeyWriterCall::MapVirtualKey, code, 0, 0, 0},
          {KeyWriterCall::KeybdEvent, code & 0xFFu, Scan(code), flags, Sig}};
}

std::vector<KeyWriterCall> Then(std::vector<KeyWriterCall> a, const std::vector<KeyWriterCall>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A key as the decoding makes it: `side` only ever Right for Shift and
// Control, and the break flag and the message in step.
KeyEvent Typed(uint16_t key, bool keyDown, KeySide side = KeySide::Left, uint32_t keyboard = 7) {
  return {keyboard, key, keyDown, !keyDown, side, 0x1E};
}

struct OutputCase {
  std::string Name;
  uint16_t Key;  // typed
  uint16_t Target;
  bool KeyDown;
  std::vector<KeyWriterCall> Expected;
  KeySide Side = KeySide::Left;
};

const std::vector<OutputCase> OutputCases = {
    {"PlainPress", 'A', 'B', true, Event('B', 0)},
    {"PlainRelease", 'A', 'B', false, Event('B', 2)},
    // The release of a held Shift or Control names the side the player holds:
    // the left ones without the extended flag, the right Control with it, the
    // right Shift with it and by its own code (and so its own scan code).
    {"LeftShiftPressReleasesShiftFirst", 16, 65, true, Then(Event(16, 2), Event(65, 0))},
    {"RightShiftPressReleasesRightShiftFirst", 16, 65, true, Then(Event(0xA1, 3), Event(65, 0)), KeySide::Right},
    {"LeftControlPressReleasesControlFirst", 17, 'X', true, Then(Event(17, 2), Event('X', 0))},
    {"RightControlPressReleasesExtendedControlFirst", 17, 'X', true, Then(Event(17, 3), Event('X', 0)),
     KeySide::Right},
    {"ShiftReleaseSendsTargetReleaseAlone", 16, 65, false, Event(65, 2)},
    {"RightControlReleaseSendsTargetReleaseAlone", 17, 'X', false, Event('X', 2), KeySide::Right},
    {"AltPressIsPlain", 18, 'X', true, Event('X', 0)},
    {"LeftShiftPressIsPlain", 160, 'X', true, Event('X', 0)},
    {"RightShiftPressIsPlain", 161, 'X', true, Event('X', 0)},
    {"LeftControlPressIsPlain", 162, 'X', true, Event('X', 0)},
    {"RightControlPressIsPlain", 163, 'X', true, Event('X', 0)},
    // 0x0110 has the low byte of Shift but is not Shift.
    {"HighCodeWithShiftsLowByteIsPlain", 0x0110, 'X', true, Event('X', 0)},
    {"TargetAbove255SendsLowByteAndAsksWholeCode", 'A', 0x0141, true, Event(0x0141, 0)},
    {"TargetWithLowByte0IsStillSent", 'A', 0x0100, true, Event(0x0100, 0)},
    {"KeyMappedOntoItself", 'A', 'A', true, Event('A', 0)},
    {"ExtendedTargetGoesWithoutExtendedFlag", 'A', 0x25 /* VK_LEFT */, true, Event(0x25, 0)},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.Name; }

class InjectedKeySinkTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(InjectedKeySinkTest, InjectsExactlyTheseEvents) {
  const OutputCase& c = GetParam();
  RecordingKeyWriter writer;
  InjectedKeySink sink(writer);
  sink.SendTarget(Typed(c.Key, c.KeyDown, c.Side), c.Target);
  EXPECT_EQ(writer.Calls, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Output, InjectedKeySinkTest, ::testing::ValuesIn(OutputCases),
                         [](const auto& info) { return info.param.Name; });

TEST(InjectedKeySinkRepeats, RepeatedPressesRepeatTheModifierRelease) {
  RecordingKeyWriter writer;
  InjectedKeySink sink(writer);
  sink.SendTarget(Typed(17, true), 'K');
  sink.SendTarget(Typed(17, true), 'K');
  sink.SendTarget(Typed(17, false), 'K');
  EXPECT_EQ(writer.Calls,
            Then(Then(Then(Event(17, 2), Event('K', 0)), Then(Event(17, 2), Event('K', 0))), Event('K', 2)));
}

// The table decides whether anything goes out at all: the program's router
// over this sink, with player 1's keyboard (7) and player 2's (8) assigned.
class NoLabels final : public PromptLabels {
 public:
  void ShowLabel(PromptLabel) override {}
  void HideLabel(PromptLabel) override {}
  void AskFor(Player) override {}
};

struct RoutedThroughTheSink {
  explicit RoutedThroughTheSink(const RoutingSettings& settings) {
    router.Use(settings);
    router.Arm();
    router.Route(Typed(0x0D, false, KeySide::Left, 7));
    if (settings.AskPlayer2) router.Route(Typed(0x0D, false, KeySide::Left, 8));
  }

  RecordingKeyWriter writer;
  NoLabels labels;
  InjectedKeySink sink{writer};
  Router router{labels, sink};
};

struct UnsentCase {
  std::string Name;
  uint16_t Source;  // mapped in player 1's table unless 0
  uint16_t Target;
  uint16_t Key;
  bool KeyDown;
};

TEST(InjectedKeySinkRouted, KeysWithoutATargetInjectNothing) {
  const std::vector<UnsentCase> cases = {
      {"UnmappedPressSendsNothing", 0, 0, 'A', true},
      {"UnmappedReleaseSendsNothing", 0, 0, 'A', false},
      {"UnmappedShiftSendsNoRelease", 0, 0, 16, true},
      {"ZeroTargetSendsNothingDown", 'A', 0, 'A', true},
      {"ZeroTargetSendsNothingUp", 'A', 0, 'A', false},
      {"ZeroTargetShiftSendsNothing", 16, 0, 16, true},
  };
  for (const UnsentCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RoutingSettings settings;
    if (c.Source != 0) {
      ASSERT_TRUE(WriteKeyMapSlot(settings.Table(Player::One), 0, c.Source, c.Target));
    }
    RoutedThroughTheSink routed(settings);
    ASSERT_TRUE(routed.router.PlayingOn(7).Has(Player::One));
    routed.router.Route(Typed(c.Key, c.KeyDown, KeySide::Left, 7));
    EXPECT_TRUE(routed.writer.Calls.empty());
  }
}

TEST(InjectedKeySinkRouted, EachPlayerSendsFromOwnTable) {
  RoutingSettings settings;
  settings.AskPlayer2 = true;
  WriteKeyMapSlot(settings.Table(Player::One), 0, 'A', 'P');
  WriteKeyMapSlot(settings.Table(Player::Two), 0, 'A', 'Q');
  RoutedThroughTheSink routed(settings);
  ASSERT_TRUE(routed.router.PlayingOn(8).Has(Player::Two));
  routed.router.Route(Typed('A', true, KeySide::Left, 7));
  routed.router.Route(Typed('A', true, KeySide::Left, 8));
  EXPECT_EQ(routed.writer.Calls, Then(Event('P', 0), Event('Q', 0)));
}

}  // namespace
