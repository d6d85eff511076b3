// What the running program injects for keys typed on the assigned keyboard,
// as a low-level hook sees it.
#include <vector>

#include "keyforker_test_fixture.h"

namespace {

const std::string Translations = std::string(
    "[settings]\n"
    "askplayer2=0\n"
    "[player1]\n") + SentinelEntry +
    "65=66\n"      // A to B
    "16=67\n"      // Shift to C
    "17=0x44\n"    // Control to D
    "69=0x141\n"   // E to a code above 255
    "70=0\n"       // F to nothing
    "71=0x100\n"   // G to a code whose low byte is 0
    "75=75\n"      // K onto itself
    "76=77\n"      // L and M onto each other
    "77=76\n"
    "[player2]\n"
    "65=78\n";

class KeyInjectionTest : public KeyforkerTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(KeyforkerTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(LaunchToPrompt(Translations));
    ASSERT_NO_FATAL_FAILURE(PressReturnFor(ClosingLine));
  }
};

struct TranslationCase {
  const char* Name;
  std::vector<TypedKey> Typed;
  std::vector<KeyEventView> Injected;
};

TEST_F(KeyInjectionTest, MappedKeysInjectExactlyTheirTranslation) {
  const std::vector<TranslationCase> cases = {
      {"plain key", {{'A', true}, {'A', false}}, {InjectedPress('B'), InjectedRelease('B')}},
      {"left Shift is released before its target is pressed",
       {{VK_SHIFT, true}, {VK_SHIFT, false}},
       {InjectedRelease(VK_SHIFT), InjectedPress('C'), InjectedRelease('C')}},
      {"left Control is released before its target is pressed",
       {{VK_CONTROL, true}, {VK_CONTROL, false}},
       {InjectedRelease(VK_CONTROL), InjectedPress('D'), InjectedRelease('D')}},
      {"target above 255", {{'E', true}, {'E', false}}, {InjectedPress(0x141), InjectedRelease(0x141)}},
      {"target 0", {{'F', true}, {'F', false}}, {}},
      {"target whose low byte is 0", {{'G', true}, {'G', false}}, {InjectedPress(0x100), InjectedRelease(0x100)}},
      {"unmapped key", {{'H', true}, {'H', false}}, {}},
      {"held Shift repeats its release",
       {{VK_SHIFT, true}, {VK_SHIFT, true}, {VK_SHIFT, false}},
       {InjectedRelease(VK_SHIFT), InjectedPress('C'), InjectedRelease(VK_SHIFT), InjectedPress('C'),
        InjectedRelease('C')}},
  };
  for (const TranslationCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ClearInjected();
    for (const TypedKey& key : c.Typed) TypeKeyEvent(key.Vk, key.Down);
    EXPECT_EQ(InjectedThroughBarrier(), Then(c.Injected, BarrierEvents()));
  }
}

// The program sees its own injections come back as input; a key mapped onto
// itself or two keys mapped onto each other must not feed on them, also
// while a key is held down and its press repeats.
TEST_F(KeyInjectionTest, OwnInjectionsAreNotTranslatedAgain) {
  constexpr int Repeats = 30;
  struct HeldKey {
    const char* Name;
    uint16_t Typed;
    uint16_t Target;
  };
  const HeldKey held[] = {{"key onto itself", 'K', 'K'}, {"L onto M", 'L', 'M'}, {"M onto L", 'M', 'L'}};
  for (const HeldKey& key : held) {
    SCOPED_TRACE(key.Name);
    ClearInjected();
    std::vector<KeyEventView> expected;
    for (int i = 0; i < Repeats; ++i) {
      TypeKeyEvent(key.Typed, true);
      expected.push_back(InjectedPress(key.Target));
    }
    TypeKeyEvent(key.Typed, false);
    expected.push_back(InjectedRelease(key.Target));
    EXPECT_EQ(InjectedThroughBarrier(), Then(expected, BarrierEvents()));
  }
}

}  // namespace
