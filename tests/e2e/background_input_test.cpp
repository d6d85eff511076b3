// Keys reach the program while another window has the focus, also while
// its own window is minimised; minimising and restoring leave the prompt.
#include "foreground_holder.h"
#include "keyforker_test_fixture.h"

namespace {

TEST_F(KeyforkerTest, KeysAreTranslatedWhileAnotherWindowHasTheFocus) {
  ASSERT_NO_FATAL_FAILURE(LaunchToPrompt(Routable));
  ASSERT_NO_FATAL_FAILURE(PressReturnFor(ClosingLine));
  ForegroundHolder holder;
  ASSERT_TRUE(holder.TakeForeground()) << "the test cannot take the foreground";
  SettleInput();
  TypeKey('A');
  EXPECT_EQ(InjectedThroughBarrier(), Then({InjectedPress('B'), InjectedRelease('B')}, BarrierEvents()));
}

TEST_F(KeyforkerTest, MinimisedWindowStillTranslatesAndRestoringKeepsThePrompt) {
  ASSERT_NO_FATAL_FAILURE(LaunchToPrompt(Routable));
  ASSERT_NO_FATAL_FAILURE(PressReturnFor(ClosingLine));
  const HWND window = run_->Window();
  PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(window) != 0; }, 2000)) << "the window was not minimised";
  // Wine hands raw input to no one while no window is in the foreground.
  ForegroundHolder holder;
  ASSERT_TRUE(holder.TakeForeground()) << "the test cannot take the foreground";
  SettleInput();
  TypeKey('A');
  EXPECT_EQ(InjectedThroughBarrier(), Then({InjectedPress('B'), InjectedRelease('B')}, BarrierEvents()));

  PostMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  ASSERT_TRUE(WaitUntil([&] { holder.Pump(); return !IsIconic(window); }, 2000)) << "the window was not restored";
  // Had restoring started the start-up timer again, the prompt for player 1
  // would be back 250 ms later.
  EXPECT_FALSE(WaitUntil([&] { holder.Pump(); return VisibleLabels(window) != ClosingLine; }, 600))
      << "labels shown: " << DescribeLabels(VisibleLabels(window));
}

}  // namespace
