// A mapped Shift or Control lets go of the key the player holds before its
// target is sent: a game reading the keys sees the target alone, whichever
// side of the keyboard the held key is on.
#include "key_state_window.h"
#include "keyforker_test_fixture.h"

namespace {

const std::string ModifierTable = std::string("[player1]\n") + SentinelEntry +
                                  "16=67\n"   // Shift to C
                                  "17=68\n";  // Control to D

struct HeldCase {
  PhysicalKey Key;
  uint16_t SidedVk;  // the code by which a game asks for this very key
  uint16_t Target;
};

// Typed as Wine's own keyboard driver reports the keys: the right Shift with
// its own scan code and, as Wine keeps it apart from the left one, the
// extended mark; the right Control with the extended mark.
const HeldCase HeldCases[] = {
    {{"left Shift", VK_SHIFT, 0x2A, false}, VK_LSHIFT, 'C'},
    {{"right Shift", VK_SHIFT, 0x36, true}, VK_RSHIFT, 'C'},
    {{"left Control", VK_CONTROL, 0x1D, false}, VK_LCONTROL, 'D'},
    {{"right Control", VK_CONTROL, 0x1D, true}, VK_RCONTROL, 'D'},
};

uint8_t BitOf(uint16_t vk) {
  for (std::size_t i = 0; i < std::size(ModifierCodes); ++i)
    if (ModifierCodes[i] == vk) return static_cast<uint8_t>(1u << i);
  return 0;
}

TEST_F(KeyforkerTest, TheHeldShiftOrControlIsUpWhenItsTargetArrives) {
  ASSERT_NO_FATAL_FAILURE(LaunchToPrompt(ModifierTable));
  ASSERT_NO_FATAL_FAILURE(PressReturnFor(ClosingLine));
  KeyStateWindow game;
  ASSERT_TRUE(game.TakeForeground()) << "the test cannot take the foreground";
  SettleInput();

  for (const HeldCase& c : HeldCases) {
    SCOPED_TRACE(c.Key.Name);
    game.Pump();
    game.Clear();
    TypePhysicalKeyEvent(c.Key, true);
    const bool targetCame = game.WaitFor(WM_KEYDOWN, c.Target, 5000);
    TypePhysicalKeyEvent(c.Key, false);
    ASSERT_TRUE(targetCame) << "the target's press did not arrive";
    ASSERT_TRUE(game.WaitFor(WM_KEYUP, c.Target, 5000)) << "the target's release did not arrive";

    const std::vector<ReceivedKey>& received = game.Received();
    // The typed key itself was seen held, on its own side: the case types
    // what it means to.
    ASSERT_FALSE(received.empty());
    EXPECT_TRUE(received.front().Vk == c.Key.Vk || received.front().Vk == c.SidedVk)
        << "first key received: " << received.front().Vk;
    EXPECT_NE(received.front().HeldByKeyState & BitOf(c.SidedVk), 0) << "the typed key was not seen held";
    for (const ReceivedKey& key : received) {
      if (key.Message != WM_KEYDOWN || key.Vk != c.Target) continue;
      EXPECT_EQ(key.HeldByKeyState, 0) << "modifiers held by the game's key state, bits of ModifierCodes";
      EXPECT_EQ(key.HeldByAsyncState, 0) << "modifiers held by the asynchronous state, bits of ModifierCodes";
    }
  }
}

}  // namespace
