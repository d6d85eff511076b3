// Closing the window ends the program; a run leaves its folder as it found
// it.
#include "keyforker_test_fixture.h"

namespace {

// The moment at which the close message goes out. The phases build on each other: Routing first
// waits for the prompt, as Player1Prompt does, and then goes on from there.
enum class Phase { Init, Player1Prompt, Routing };

struct CloseCase {
  const char* Name;
  Phase At;
  UINT Message;
  WPARAM Param;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CloseCase.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.Name; }


class CloseTest : public KeyforkerTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, EndsWithCode0AndLeavesTheFolderAsItWas) {
  const CloseCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Launch(Routable));
  KeyforkerRun* run = run_.get();
  // Taken while the program is already running, so the comparison at the end covers the time from
  // here to its exit.
  const FileSnapshot before = TakeFileSnapshot(run->SettingsPath());
  ASSERT_TRUE(before.Exists);
  if (c.At != Phase::Init) {
    ASSERT_TRUE(run->WaitForLabels(Player1Prompt));
  }
  if (c.At == Phase::Routing) {
    ASSERT_NO_FATAL_FAILURE(PressReturnFor(ClosingLine));
  }

  // Posting returns at once, so a program that does not react fails at the ten second limit below
  // instead of blocking the test.
  PostMessageA(run->Window(), c.Message, c.Param, 0);
  EXPECT_EQ(run->Process().WaitForExit(10000), std::optional<DWORD>(0));
  // The comparison includes the last write time, so writing the same bytes again would fail as
  // well.
  EXPECT_EQ(TakeFileSnapshot(run->SettingsPath()), before) << "the settings file changed";
  // FileNames returns sorted names, so the expected list has to be in that order too; one extra
  // file breaks the equality.
  EXPECT_EQ(run->Folder().FileNames(), (std::vector<std::string>{ProgramName, SettingsName}));
}

INSTANTIATE_TEST_SUITE_P(
    Phases, CloseTest,
    ::testing::Values(CloseCase{"CloseDuringInit", Phase::Init, WM_CLOSE, 0},
                      CloseCase{"SystemMenuCloseAtThePrompt", Phase::Player1Prompt, WM_SYSCOMMAND, SC_CLOSE},
                      CloseCase{"CloseWhileRouting", Phase::Routing, WM_CLOSE, 0},
                      CloseCase{"SystemMenuCloseWhileRouting", Phase::Routing, WM_SYSCOMMAND, SC_CLOSE}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.Name; });

TEST_F(KeyforkerTest, WithoutSettingsFileRunsAndInjectsNothing) {
  ASSERT_NO_FATAL_FAILURE(LaunchToPrompt(std::nullopt));
  ASSERT_NO_FATAL_FAILURE(PressReturnFor(ClosingLine));
  ClearInjected();
  for (uint16_t key : {uint16_t('A'), uint16_t(VK_SHIFT), uint16_t(VK_CONTROL), VkReturn, SentinelKey})
    TypeKey(key);
  // With no key mapped there is no translation to wait for; a quiet spell
  // long enough for many round trips has to do.
  EXPECT_FALSE(recorder_->WaitFor(
      [](const std::vector<HookedKey>& events) {
        // A single event with the program's mark ends the wait and fails the test; a passing run
        // takes the full 500 ms.
        for (const HookedKey& e : events)
          if (e.Extra == ProgramMark) return true;
        return false;
      },
      500))
      << "injected: " << ::testing::PrintToString(ViewsOf(recorder_->WithExtra(ProgramMark)));

  PostMessageA(run_->Window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(run_->Process().WaitForExit(10000), std::optional<DWORD>(0));
  // The program was started without a settings file and must not have created one.
  EXPECT_EQ(run_->Folder().FileNames(), std::vector<std::string>{ProgramName});
}

}  // namespace
