#include "evdev_keys.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <map>
#include <string>

#include "evdev_keys.h"

namespace {

// Each direction must name one row per code: the lookup index keeps the last
// row it meets, so a second row would silently win.
TEST(EvdevKeys, EachCodeHasOneRowInEachDirection) {
  std::map<unsigned, int> pressed, sent;
  for (const EvdevKey& row : EvdevKeys()) {
    if (row.Use != KeyUse::SentOnly) ++pressed[row.EvdevCode];
    if (row.Use != KeyUse::PressedOnly) ++sent[row.VirtualKey];
  }
  for (const auto& code : pressed) EXPECT_EQ(code.second, 1) << "evdev code " << code.first;
  for (const auto& code : sent) EXPECT_EQ(code.second, 1) << "virtual key " << code.first;
}

TEST(EvdevKeys, BothWaysFindTheirRow) {
  for (const EvdevKey& row : EvdevKeys()) {
    if (row.Use != KeyUse::SentOnly) {
      ASSERT_NE(TypedEvdevKey(row.EvdevCode), nullptr) << row.EvdevCode;
      EXPECT_EQ(TypedEvdevKey(row.EvdevCode)->VirtualKey, row.VirtualKey) << row.EvdevCode;
    }
    if (row.Use != KeyUse::PressedOnly) {
      ASSERT_NE(SentEvdevKey(row.VirtualKey), nullptr) << row.VirtualKey;
      EXPECT_EQ(SentEvdevKey(row.VirtualKey)->EvdevCode, row.EvdevCode) << row.VirtualKey;
    }
  }
}

// A key only pressed must still be sendable under its code, or a player who
// maps a key onto the code it reports would send nothing.
TEST(EvdevKeys, EveryCodeAKeyReportsCanBeSent) {
  for (const EvdevKey& row : EvdevKeys()) {
    if (row.Use == KeyUse::PressedOnly) {
      EXPECT_NE(SentEvdevKey(row.VirtualKey), nullptr) << row.VirtualKey;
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

TEST(EvdevKeys, KeysPressedReportTheWindowsCode) {
  for (const PressedCase& c : PressedCases) {
    const EvdevKey* row = TypedEvdevKey(c.Evdev);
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

TEST(EvdevKeys, CodesToSendNameTheirKey) {
  for (const SentCase& c : SentCases) {
    const EvdevKey* row = SentEvdevKey(c.VirtualKey);
    EXPECT_EQ(row == nullptr ? 0u : row->EvdevCode, c.Evdev) << "virtual key " << c.VirtualKey;
  }
}

struct TranslationCase {
  std::string Name;
  uint16_t Evdev;
  int32_t Value;
  bool Routed;
  KeyEvent Expected;
};

void PrintTo(const TranslationCase& c, std::ostream* os) { *os << c.Name; }

constexpr uint32_t Kbd = 7;
constexpr KeySide L = KeySide::Left;
constexpr KeySide R = KeySide::Right;

const TranslationCase TranslationCases[] = {
    {"Press", KEY_A, 1, true, {Kbd, 'A', true, false, L, KEY_A}},
    {"AutoRepeatIsAPress", KEY_A, 2, true, {Kbd, 'A', true, false, L, KEY_A}},
    {"Release", KEY_A, 0, true, {Kbd, 'A', false, true, L, KEY_A}},
    {"ExtendedPress", KEY_UP, 1, true, {Kbd, 0x26, true, false, L, KEY_UP}},
    {"KeypadEnterReleaseIsReturn", KEY_KPENTER, 0, true, {Kbd, 13, false, true, L, KEY_KPENTER}},
    // The sides of Shift and Control, for what is sent for the held key.
    {"LeftShift", KEY_LEFTSHIFT, 1, true, {Kbd, 16, true, false, L, KEY_LEFTSHIFT}},
    {"RightShift", KEY_RIGHTSHIFT, 1, true, {Kbd, 16, true, false, R, KEY_RIGHTSHIFT}},
    {"LeftControl", KEY_LEFTCTRL, 1, true, {Kbd, 17, true, false, L, KEY_LEFTCTRL}},
    {"RightControlRelease", KEY_RIGHTCTRL, 0, true, {Kbd, 17, false, true, R, KEY_RIGHTCTRL}},
    {"KeyWithoutCodeIsNotRouted", KEY_LEFTMETA, 1, false, {}},
    {"UnknownValueIsNotRouted", KEY_A, 3, false, {}},
    {"NegativeValueIsNotRouted", KEY_A, -1, false, {}},
};

class Translation : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(Translation, FillsTheRoutersKeyEvent) {
  const TranslationCase& c = GetParam();
  KeyEvent event{0xDEAD, 0xBEEF, true, true, KeySide::Right, 0xFFFF};
  const KeyEvent untouched = event;
  ASSERT_EQ(ToKeyEvent(Kbd, c.Evdev, c.Value, event), c.Routed);
  const KeyEvent& expected = c.Routed ? c.Expected : untouched;
  EXPECT_EQ(event.Keyboard, expected.Keyboard);
  EXPECT_EQ(event.VirtualKey, expected.VirtualKey);
  EXPECT_EQ(event.Pressed, expected.Pressed);
  EXPECT_EQ(event.Released, expected.Released);
  EXPECT_EQ(event.Side, expected.Side);
  EXPECT_EQ(event.Code, expected.Code);
}

INSTANTIATE_TEST_SUITE_P(Events, Translation, ::testing::ValuesIn(TranslationCases),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
