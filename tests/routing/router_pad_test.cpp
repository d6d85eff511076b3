/*
 * Checks that Router sends a key through both the key table and the pad table of the player whose
 * keyboard it came from. Start builds the router over recording sinks, loads the tables, arms it
 * and has two keyboards claim their players by releasing RETURN. The tests then route keys and
 * compare what the sinks recorded. Each test must call Start first, as router_ is null until then.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "pad_recorders.h"
#include "router.h"
#include "routing_recorders.h"

namespace {

constexpr uint32_t Kbd1 = 0x1001;
constexpr uint32_t Kbd2 = 0x2002;
constexpr uint32_t Kbd3 = 0x3003;  // claimed by no one

KeyEvent Down(uint32_t device, uint16_t vk) { return {device, vk, true, false, KeySide::Left, 0}; }
KeyEvent Up(uint32_t device, uint16_t vk) { return {device, vk, false, true, KeySide::Left, 0}; }

// Two players claimed, each with a key table and a pad table; 'W' is in
// both of player 1's tables.
class RouterPads : public ::testing::Test {
 protected:
  void Start(bool withPads) {
    router_ = std::make_unique<Router>(labels_, keys_, withPads ? &pads_ : nullptr);
    RoutingSettings settings;
    // Makes player 2 claim a keyboard as well; without it, every keyboard but player 1's would
    // count as player 2's, Kbd3 included.
    settings.AskPlayer2 = true;
    WriteKeyMapSlot(settings.Table(Player::One), 0, 'Q', 'E');
    WriteKeyMapSlot(settings.Table(Player::One), 1, 'W', 'R');
    WriteKeyMapSlot(settings.Table(Player::Two), 0, 'Q', 'T');
    router_->Use(settings);
    PadTables pads;
    WritePadMapSlot(pads.Pad(Player::One), 0, 'W', PadControl::LeftStickUp);
    WritePadMapSlot(pads.Pad(Player::One), 1, 'A', PadControl::LeftStickLeft);
    WritePadMapSlot(pads.Pad(Player::Two), 0, 0x26, PadControl::DpadUp);
    router_->UsePads(pads);
    router_->Arm();
    // A claim happens on the release of RETURN, so this press does nothing.
    EXPECT_FALSE(router_->Route(Down(Kbd1, VK_RETURN_CODE)));
    EXPECT_FALSE(router_->Route(Up(Kbd1, VK_RETURN_CODE))) << "the claim is no key of a table";
    // 0x26 is in player 2's pad table, so only the missing claim can keep it from being taken.
    EXPECT_FALSE(router_->Route(Down(Kbd2, 0x26))) << "nothing counts before player 2 has a keyboard";
    EXPECT_FALSE(router_->Route(Up(Kbd2, VK_RETURN_CODE)));
  }

  RecordingLabels labels_;
  RecordingSink keys_;
  RecordingPadSink pads_;
  // Declared after the sinks so that it is destroyed before them.
  std::unique_ptr<Router> router_;
};

TEST_F(RouterPads, EachPlayersKeysWorkOnlyTheirOwnPad) {
  Start(true);
  struct Case {
    KeyEvent Event;
    bool Taken;
  };
  // 'A' is only in player 1's pad table and 0x26 only in player 2's, so the same key is taken from
  // one keyboard and refused from the other. 'Z' is in no table.
  const Case cases[] = {
      {Down(Kbd1, 'A'), true},    {Up(Kbd1, 'A'), true},      {Down(Kbd1, 0x26), false},
      {Down(Kbd2, 0x26), true},   {Up(Kbd2, 0x26), true},     {Down(Kbd2, 'A'), false},
      {Down(Kbd1, 'Q'), true},    {Down(Kbd3, 'A'), false},   {Down(Kbd3, 0x26), false},
      {Down(Kbd1, 'Z'), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(router_->Route(c.Event), c.Taken) << c.Event.Keyboard << " " << c.Event.VirtualKey;
  EXPECT_EQ(pads_.Calls, (std::vector<PadCall>{{'A', Player::One, PadControl::LeftStickLeft, true},
                                               {'A', Player::One, PadControl::LeftStickLeft, false},
                                               {0x26, Player::Two, PadControl::DpadUp, true},
                                               {0x26, Player::Two, PadControl::DpadUp, false}}));
  // Both players map 'Q'; 'E' instead of 'T' shows that player 1's table was used.
  EXPECT_EQ(keys_.Targets, (std::vector<uint16_t>{'E'}));
}

TEST_F(RouterPads, AKeyInBothTablesSendsBoth) {
  Start(true);
  EXPECT_TRUE(router_->Route(Down(Kbd1, 'W')));
  EXPECT_EQ(keys_.Targets, (std::vector<uint16_t>{'R'}));
  EXPECT_EQ(pads_.Calls, (std::vector<PadCall>{{'W', Player::One, PadControl::LeftStickUp, true}}));
}

// A keyboard that goes away, or that another player claims, lets go of what
// it held on the pads as well as on the keyboard.
TEST_F(RouterPads, AKeyboardThatGoesLetsGoOfItsControls) {
  Start(true);
  router_->Route(Down(Kbd1, 'W'));
  router_->KeyboardGone(Kbd1);
  // Player 1's place is free now, so RETURN on Kbd3 claims it, and the claiming keyboard is
  // released too: hence Kbd3 after Kbd1 in both lists.
  router_->Route(Up(Kbd3, VK_RETURN_CODE));
  EXPECT_EQ(keys_.Released, (std::vector<uint32_t>{Kbd1, Kbd3}));
  EXPECT_EQ(pads_.Released, (std::vector<uint32_t>{Kbd1, Kbd3}));
}

TEST_F(RouterPads, WithoutAPadSinkOnlyTheKeyTablesCount) {
  Start(false);
  // 'A' is only in the pad table, so nothing takes it; 'W' is in both and still sends 'R'.
  EXPECT_FALSE(router_->Route(Down(Kbd1, 'A')));
  EXPECT_TRUE(router_->Route(Down(Kbd1, 'W')));
  EXPECT_EQ(keys_.Targets, (std::vector<uint16_t>{'R'}));
}

}  // namespace
