// More than two players: each claims a keyboard of their own in turn, a
// keyboard holds one place only, and each player's keys go through that
// player's table alone.
#include <gtest/gtest.h>

#include <vector>

#include "router.h"
#include "routing_recorders.h"

namespace {

KeyEvent Down(uint32_t keyboard, uint16_t vk) { return {keyboard, vk, true, false, KeySide::Left, 0}; }
KeyEvent ReturnUp(uint32_t keyboard) { return {keyboard, VK_RETURN_CODE, false, true, KeySide::Left, 0}; }

// The keyboards, by player: 0x101 is player 1's, 0x108 player 8's.
uint32_t KeyboardOf(std::size_t player) { return 0x101 + static_cast<uint32_t>(player); }

// Every player's W sends a target that names the player.
RoutingSettings Players(std::size_t count) {
  RoutingSettings settings;
  settings.AskPlayer2 = true;
  settings.OnePlacePerKeyboard = true;
  settings.Players = static_cast<uint8_t>(count);
  for (std::size_t i = 0; i < MaxPlayers; ++i)
    WriteKeyMapSlot(settings.Tables[i], 0, 'W', RecordingSink::TargetFor('W', PlayerAt(i)));
  return settings;
}

// W as player `index`'s table sends it.
SendCall WOf(std::size_t index) { return {'W', PlayerAt(index), true}; }

// The keyboard of a player's seat; 0 for none.
uint32_t SeatKeyboard(const Router& router, Player player) {
  return router.State().Seats[IndexOf(player)].Keyboard;
}

// A router with `count` players, its prompt shown.
class RouterPlayers : public ::testing::Test {
 protected:
  void Start(std::size_t count) {
    router.Use(Players(count));
    router.Arm();
    labels.Calls.clear();
  }
  // RETURN on each of the first `count` keyboards in turn.
  void ClaimAll(std::size_t count) {
    for (std::size_t player = 0; player < count; ++player) router.Route(ReturnUp(KeyboardOf(player)));
  }

  RecordingLabels labels;
  RecordingSink sink;
  Router router{labels, sink};
};

const std::vector<LabelCall> AskNext = {Hide(PromptLabel::text2a), Hide(PromptLabel::text2b),
                                        Show(PromptLabel::text2a), Show(PromptLabel::text2b)};

TEST(RouterPlayersCount, EachPlayerClaimsInTurnAndNothingIsRoutedUntilTheLastHasAKeyboard) {
  for (const std::size_t count : {3, 4, 8}) {
    SCOPED_TRACE(std::to_string(count) + " players");
    RecordingLabels labels;
    RecordingSink sink;
    Router router(labels, sink);
    router.Use(Players(count));
    router.Arm();
    labels.Calls.clear();
    std::vector<LabelCall> expected = {Hide(PromptLabel::text1a), Hide(PromptLabel::text1b), Show(PromptLabel::text2a),
                                       Show(PromptLabel::text2b)};
    for (std::size_t player = 0; player < count; ++player) {
      router.Route(Down(KeyboardOf(0), 'W'));
      EXPECT_EQ(sink.Calls, std::vector<SendCall>{}) << "routed before player " << player + 1 << " had a keyboard";
      router.Route(ReturnUp(KeyboardOf(player)));
      EXPECT_EQ(SeatKeyboard(router, PlayerAt(player)), KeyboardOf(player));
    }
    std::vector<Player> asked;
    for (std::size_t player = 2; player < count; ++player) {
      expected.insert(expected.end(), AskNext.begin(), AskNext.end());
      asked.push_back(PlayerAt(player));
    }
    expected.insert(expected.end(), {Hide(PromptLabel::text2a), Hide(PromptLabel::text2b), Show(PromptLabel::text3)});
    EXPECT_EQ(labels.Calls, expected);
    EXPECT_EQ(labels.Asked, asked) << "the second prompt named the players asked for after player 2";

    for (std::size_t player = count; player-- > 0;) router.Route(Down(KeyboardOf(player), 'W'));
    std::vector<SendCall> sent;
    for (std::size_t player = count; player-- > 0;) sent.push_back(WOf(player));
    EXPECT_EQ(sink.Calls, sent);
    sink.Calls.clear();
    router.Route(Down(KeyboardOf(count), 'W'));
    EXPECT_EQ(sink.Calls, std::vector<SendCall>{}) << "a keyboard no player claimed sent something";
  }
}

TEST_F(RouterPlayers, AKeyboardHoldsOnePlaceOnly) {
  Start(3);
  router.Route(ReturnUp(KeyboardOf(0)));
  router.Route(ReturnUp(KeyboardOf(0)));  // player 1's again: player 2 is still asked for
  router.Route(ReturnUp(KeyboardOf(1)));
  router.Route(ReturnUp(KeyboardOf(1)));
  EXPECT_EQ(SeatKeyboard(router, Player::Two), KeyboardOf(1));
  EXPECT_EQ(SeatKeyboard(router, Player::Three), 0u);
  router.Route(ReturnUp(KeyboardOf(2)));
  EXPECT_EQ(SeatKeyboard(router, Player::Three), KeyboardOf(2));
}

// Players 2 and 3 of four lose their keyboards: RETURN on keyboards no
// player holds gives them places again, the lowest-numbered first, while
// the others play on; one that comes back is its player's at once.
TEST_F(RouterPlayers, GonePlayersGetKeyboardsBackLowestFirst) {
  Start(4);
  ClaimAll(4);
  labels.Calls.clear();

  labels.Asked.clear();

  // Each change of the player asked for hides the lines, names the player
  // and shows them again.
  const std::vector<LabelCall> askAnew = {Hide(PromptLabel::text1a), Hide(PromptLabel::text1b),
                                          Hide(PromptLabel::text3),  Hide(PromptLabel::text2a),
                                          Hide(PromptLabel::text2b), Show(PromptLabel::text2a),
                                          Show(PromptLabel::text2b)};
  router.KeyboardGone(KeyboardOf(2));
  EXPECT_TRUE(router.AwaitingBack(KeyboardOf(2)).Has(Player::Three));
  router.KeyboardGone(KeyboardOf(1));
  std::vector<LabelCall> expected = askAnew;
  expected.insert(expected.end(), askAnew.begin(), askAnew.end());
  EXPECT_EQ(labels.Calls, expected);
  EXPECT_EQ(labels.Asked, (std::vector<Player>{Player::Three, Player::Two})) << "the lowest-numbered gone player first";
  router.Route(Down(KeyboardOf(3), 'W'));
  EXPECT_EQ(sink.Calls, (std::vector<SendCall>{WOf(3)})) << "player 4 plays on";

  router.Route(ReturnUp(0x201));
  EXPECT_EQ(SeatKeyboard(router, Player::Two), 0x201u);
  EXPECT_EQ(labels.Asked.back(), Player::Three) << "player 3 is asked for next";
  EXPECT_EQ(router.AwaitingBack(KeyboardOf(2)).Has(Player::Three), true);
  router.KeyboardBack(KeyboardOf(2));
  EXPECT_TRUE(router.PlayingOn(KeyboardOf(2)).Has(Player::Three));
  router.Route(Down(KeyboardOf(2), 'W'));
  router.Route(Down(0x201, 'W'));
  EXPECT_EQ(sink.Calls, (std::vector<SendCall>{WOf(3), WOf(2), WOf(1)}));
  EXPECT_EQ(labels.Calls.back(), Show(PromptLabel::text3));
}

}  // namespace
