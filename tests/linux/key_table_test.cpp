#include "key_table.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <map>
#include <string>

#include "key_event_translation.h"
#include "key_side.h"

namespace {

// Each direction must name one row per code: the lookup index keeps the last
// row it meets, so a second row would silently win.
TEST(KeyTable, EachCodeHasOneRowInEachDirection) {
  std::map<unsigned, int> pressed, sent;
  for (const KeyTableRow& row : KeyTable()) {
    if (row.Use != KeyUse::SentOnly) ++pressed[row.EvdevCode];
    if (row.Use != KeyUse::PressedOnly) ++sent[row.VirtualKey];
  }
  for (const auto& code : pressed) EXPECT_EQ(code.second, 1) << "evdev code " << code.first;
  for (const auto& code : sent) EXPECT_EQ(code.second, 1) << "virtual key " << code.first;
}

TEST(KeyTable, BothWaysFindTheirRow) {
  for (const KeyTableRow& row : KeyTable()) {
    if (row.Use != KeyUse::SentOnly) {
      ASSERT_NE(RowForEvdevCode(row.EvdevCode), nullptr) << row.EvdevCode;
      EXPECT_EQ(RowForEvdevCode(row.EvdevCode)->VirtualKey, row.VirtualKey) << row.EvdevCode;
    }
    if (row.Use != KeyUse::PressedOnly) {
      ASSERT_NE(RowForVirtualKey(row.VirtualKey), nullptr) << row.VirtualKey;
      EXPECT_EQ(RowForVirtualKey(row.VirtualKey)->EvdevCode, row.EvdevCode) << row.VirtualKey;
    }
  }
}

// A key only pressed must still be sendable under its code, or a player who
// maps a key onto the code it reports would send nothing.
TEST(KeyTable, EveryCodeAKeyReportsCanBeSent) {
  for (const KeyTableRow& row : KeyTable()) {
    if (row.Use == KeyUse::PressedOnly) {
      EXPECT_NE(RowForVirtualKey(row.VirtualKey), nullptr) << row.VirtualKey;
    }
  }
}

struct PressedCase {
  unsigned Evdev;
  uint16_t VirtualKey;  // 0: not routed
};

// The keys whose codes Windows merges or that a player is likely to use.
const PressedCase PressedCases[] = {
    {KEY_ENTER, 13},     {KEY_KPENTER, 13},    {KEY_LEFTSHIFT, 16}, {KEY_RIGHTSHIFT, 16},
    {KEY_LEFTCTRL, 17},  {KEY_RIGHTCTRL, 17},  {KEY_LEFTALT, 18},   {KEY_RIGHTALT, 18},
    {KEY_A, 'A'},        {KEY_Z, 'Z'},         {KEY_0, '0'},        {KEY_9, '9'},
    {KEY_F1, 0x70},      {KEY_F12, 0x7B},      {KEY_F13, 0x7C},     {KEY_F24, 0x87},
    {KEY_UP, 0x26},      {KEY_PAGEDOWN, 0x22}, {KEY_KP0, 0x60},     {KEY_KP8, 0x68},
    {KEY_KPSLASH, 0x6F}, {KEY_NUMLOCK, 0x90},  {KEY_SEMICOLON, 0xBA}, {KEY_APOSTROPHE, 0xDE},
    // Keys that the table leaves out are not routed.
    {KEY_LEFTMETA, 0},   {KEY_MUTE, 0},        {KEY_102ND, 0},      {KEY_RESERVED, 0},
    {BTN_LEFT, 0},       {KEY_MAX, 0},
};

TEST(KeyTable, KeysPressedReportTheWindowsCode) {
  for (const PressedCase& c : PressedCases) {
    const KeyTableRow* row = RowForEvdevCode(c.Evdev);
    EXPECT_EQ(row == nullptr ? 0 : row->VirtualKey, c.VirtualKey) << "evdev code " << c.Evdev;
  }
}

struct SentCase {
  unsigned VirtualKey;
  unsigned Evdev;  // 0: nothing is sent
};

const SentCase SentCases[] = {
    {13, KEY_ENTER},         {16, KEY_LEFTSHIFT},  {17, KEY_LEFTCTRL},  {18, KEY_LEFTALT},
    {0xA0, KEY_LEFTSHIFT},   {0xA1, KEY_RIGHTSHIFT}, {0xA2, KEY_LEFTCTRL}, {0xA3, KEY_RIGHTCTRL},
    {0xA4, KEY_LEFTALT},     {0xA5, KEY_RIGHTALT}, {0x68, KEY_KP8},     {'I', KEY_I},
    {0x2D, KEY_INSERT},      {0x6A, KEY_KPASTERISK},
    // Codes with no key here: the Windows key, a mouse button, none, and a
    // code above the byte that the injection carries.
    {0x5B, 0},               {0x01, 0},            {0, 0},              {0x141, 0},
};

TEST(KeyTable, CodesToSendNameTheirKey) {
  for (const SentCase& c : SentCases) {
    const KeyTableRow* row = RowForVirtualKey(c.VirtualKey);
    EXPECT_EQ(row == nullptr ? 0u : row->EvdevCode, c.Evdev) << "virtual key " << c.VirtualKey;
  }
}

// The routing tells the sides of Shift and Control by the make code and the
// E0 flag; the table must give them as a PC keyboard does.
TEST(KeyTable, TranslatedEventsTellTheSideOfShiftAndControl) {
  const struct {
    unsigned Evdev;
    KeySide Side;
  } cases[] = {{KEY_LEFTSHIFT, KeySide::Left},  {KEY_RIGHTSHIFT, KeySide::Right},
               {KEY_LEFTCTRL, KeySide::Left},   {KEY_RIGHTCTRL, KeySide::Right}};
  for (const auto& c : cases) {
    RawKeyEvent event{};
    ASSERT_TRUE(TranslateKeyEvent(1, static_cast<uint16_t>(c.Evdev), 1, event));
    EXPECT_EQ(SideOf(event), c.Side) << "evdev code " << c.Evdev;
  }
}

struct TranslationCase {
  std::string Name;
  uint16_t Evdev;
  int32_t Value;
  bool Routed;
  RawKeyEvent Expected;
};

void PrintTo(const TranslationCase& c, std::ostream* os) { *os << c.Name; }

constexpr uint32_t Kbd = 7;

const TranslationCase TranslationCases[] = {
    {"Press", KEY_A, 1, true, {Kbd, 'A', 0, WM_KEYDOWN_MESSAGE, 0x1E}},
    {"AutoRepeatIsAPress", KEY_A, 2, true, {Kbd, 'A', 0, WM_KEYDOWN_MESSAGE, 0x1E}},
    {"Release", KEY_A, 0, true, {Kbd, 'A', RawKeyBreakFlag, WM_KEYUP_MESSAGE, 0x1E}},
    {"ExtendedPress", KEY_UP, 1, true, {Kbd, 0x26, RawKeyE0Flag, WM_KEYDOWN_MESSAGE, 0x48}},
    {"ExtendedRelease", KEY_RIGHTCTRL, 0, true,
     {Kbd, 17, RawKeyBreakFlag | RawKeyE0Flag, WM_KEYUP_MESSAGE, 0x1D}},
    {"KeypadEnterReleaseIsReturn", KEY_KPENTER, 0, true,
     {Kbd, 13, RawKeyBreakFlag | RawKeyE0Flag, WM_KEYUP_MESSAGE, 0x1C}},
    {"RightShiftByItsMakeCode", KEY_RIGHTSHIFT, 1, true, {Kbd, 16, 0, WM_KEYDOWN_MESSAGE, 0x36}},
    {"KeyWithoutCodeIsNotRouted", KEY_LEFTMETA, 1, false, {}},
    {"UnknownValueIsNotRouted", KEY_A, 3, false, {}},
    {"NegativeValueIsNotRouted", KEY_A, -1, false, {}},
};

class Translation : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(Translation, FillsTheEventAsRawInputWould) {
  const TranslationCase& c = GetParam();
  RawKeyEvent event{0xDEAD, 0xBEEF, 0xFFFF, 0xFFFF, 0xFFFF};
  const RawKeyEvent untouched = event;
  ASSERT_EQ(TranslateKeyEvent(Kbd, c.Evdev, c.Value, event), c.Routed);
  const RawKeyEvent& expected = c.Routed ? c.Expected : untouched;
  EXPECT_EQ(event.Device, expected.Device);
  EXPECT_EQ(event.VirtualKey, expected.VirtualKey);
  EXPECT_EQ(event.Flags, expected.Flags);
  EXPECT_EQ(event.Message, expected.Message);
  EXPECT_EQ(event.MakeCode, expected.MakeCode);
}

INSTANTIATE_TEST_SUITE_P(Events, Translation, ::testing::ValuesIn(TranslationCases),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
