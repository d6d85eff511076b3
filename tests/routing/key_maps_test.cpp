/*
 * Checks the players' key tables: writing a slot, and looking a key up by the first slot whose
 * source equals it. A list of cases drives the lookups; each case fills fresh tables through
 * WriteKeyMapSlot and then asks one player's table. Plain tests cover a new table, refused writes
 * and the reach of a single write. A lookup result of 0 means that the key is not mapped.
 */
#include "key_maps.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#include "player.h"

namespace {

// A slot written in a player's table: player 1's unless it names another.
struct Slot {
  std::size_t Index;
  uint16_t Source;
  uint16_t Target;
  Player Owner = Player::One;
};

struct LookupCase {
  const char* Name;
  std::vector<Slot> Slots;
  uint16_t Key;
  Player Asked;  // whose table is looked in
  uint16_t Expected;
};

// A target of 0 still counts as a match and ends the search: with slot 2 as 'A' to 0 and slot 5 as
// 'A' to 'C', the answer is 0, not 'C'.
const std::vector<LookupCase> LookupCases = {
    {"EmptyTablesMapNothing", {}, 'A', Player::One, 0},
    {"EmptyTablesMapKey0ToNothing", {}, 0, Player::Two, 0},
    {"PlainMapping", {{0, 'A', 'B'}}, 'A', Player::One, 'B'},
    {"FirstSlotWins", {{3, 'A', 'B'}, {7, 'A', 'C'}}, 'A', Player::One, 'B'},
    {"ZeroTargetUnmapsEvenWithALaterMapping", {{2, 'A', 0}, {5, 'A', 'C'}}, 'A', Player::One, 0},
    {"Slot31IsFound", {{31, 'Z', 'Y'}}, 'Z', Player::One, 'Y'},
    // Key 0 meets the first slot whose source is 0, here the untouched slot 0.
    {"Key0MatchesTheFirstEmptySlot", {{1, 0, 'X'}}, 0, Player::One, 0},
    {"Key0MatchesAFilledSlotBeforeAnyEmptyOne", {{0, 0, 'X'}}, 0, Player::One, 'X'},
    {"HighByteMustMatch", {{0, 0x0041, 'B'}}, 0x0141, Player::One, 0},
    {"LowByteAloneDoesNotMatch", {{0, 0x0141, 'B'}}, 0x0041, Player::One, 0},
    {"FullSixteenBitMatch", {{0, 0x0141, 0x0242}}, 0x0141, Player::One, 0x0242},
    {"Player1MappingIsNotPlayer8s", {{0, 'A', 'B'}}, 'A', Player::Eight, 0},
    {"Player8MappingIsNotPlayer1s", {{0, 'A', 'B', Player::Eight}}, 'A', Player::One, 0},
    {"EachPlayerGetsOwnTarget", {{0, 'A', 'B'}, {0, 'A', 'C', Player::Five}, {0, 'A', 'D', Player::Six}}, 'A',
     Player::Five, 'C'},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.Name; }

class LookupMappedKeyTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupMappedKeyTest, FindsTheFirstMatchingSlot) {
  const LookupCase& c = GetParam();
  PlayerKeyMap tables[MaxPlayers];
  // A refused write ends the case here, so a bad slot index cannot pass for a key that is not
  // mapped.
  for (const Slot& s : c.Slots) ASSERT_TRUE(WriteKeyMapSlot(tables[IndexOf(s.Owner)], s.Index, s.Source, s.Target));
  const PlayerKeyMap& table = tables[IndexOf(c.Asked)];

  EXPECT_EQ(LookupMappedKey(table, c.Key), c.Expected);
  // A lookup only reads.
  EXPECT_EQ(LookupMappedKey(table, c.Key), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Tables, LookupMappedKeyTest, ::testing::ValuesIn(LookupCases),
                         [](const auto& info) { return info.param.Name; });

TEST(KeyMapsTest, ANewTableIsEmpty) {
  const PlayerKeyMap map;
  for (std::size_t slot = 0; slot < KeyMapSlots; ++slot) {
    EXPECT_EQ(map.Source[slot], 0);
    EXPECT_EQ(map.Target[slot], 0);
    // Asks for keys from 1 up; key 0 would match an empty slot instead of missing them all.
    EXPECT_EQ(LookupMappedKey(map, static_cast<uint16_t>(slot + 1)), 0);
  }
}

TEST(KeyMapsTest, WritesOutsideTheSlotsAreRefusedAndTouchNothing) {
  PlayerKeyMap map;
  // One filled slot lets the comparison below notice a refused write that clears the table.
  WriteKeyMapSlot(map, 3, 'C', 'D');
  const PlayerKeyMap before = map;
  // KeyMapSlots is the first index past the end; the largest size_t would catch a bounds check
  // that adds 1 and wraps to 0.
  for (std::size_t slot : {KeyMapSlots, KeyMapSlots + 1, std::size_t{1000},
                           std::numeric_limits<std::size_t>::max()}) {
    EXPECT_FALSE(WriteKeyMapSlot(map, slot, 'A', 'B')) << slot;
  }
  EXPECT_EQ(0, std::memcmp(&before, &map, sizeof before));
}

TEST(KeyMapsTest, WriteSetsExactlyOneSlot) {
  PlayerKeyMap map;
  ASSERT_TRUE(WriteKeyMapSlot(map, 31, 'A', 'B'));
  for (std::size_t slot = 0; slot < KeyMapSlots; ++slot) {
    EXPECT_EQ(map.Source[slot], slot == 31 ? 'A' : 0);
    EXPECT_EQ(map.Target[slot], slot == 31 ? 'B' : 0);
  }
}

}  // namespace
