// Only one copy runs: a later start hands over to the running one.
#include "foreground_holder.h"
#include "keyforker_test_fixture.h"
#include "polling.h"

namespace {

// How long a hand-over may take to show: the start of a second process,
// which on a slow (emulated) machine takes seconds. A wait, not a limit on
// speed: a copy that never ends or never hands over still fails.
constexpr DWORD HandOverWaitMs = 15000;

TEST_F(KeyforkerTest, SecondStartBringsTheFirstToFrontAndEnds) {
  ASSERT_NO_FATAL_FAILURE(LaunchToPrompt(Routable));
  ASSERT_NO_FATAL_FAILURE(PressReturnFor(ClosingLine));
  ForegroundHolder holder;
  ASSERT_TRUE(holder.TakeForeground()) << "the test cannot take the foreground";

  ProgramProcess second;
  ASSERT_TRUE(second.Start(run_->Folder().ProgramPath(), run_->Folder().Path()));
  bool secondShowedWindow = false;
  const bool ended = WaitUntil(
      [&] {
        holder.Pump();
        secondShowedWindow = secondShowedWindow || second.HasVisibleWindow();
        return !second.Running();
      },
      HandOverWaitMs);
  ASSERT_TRUE(ended) << "the second copy still runs";
  EXPECT_EQ(second.WaitForExit(0), std::optional<DWORD>(0));
  EXPECT_FALSE(secondShowedWindow);

  EXPECT_TRUE(WaitUntil([&] { holder.Pump(); return GetForegroundWindow() == run_->Window(); }, HandOverWaitMs))
      << "the running copy's window is not in front";
  EXPECT_TRUE(run_->Process().Running());
  EXPECT_EQ(CountTopLevelWindows(MainWindowClass), 1);
  // The running copy keeps its state: the keyboard stays assigned.
  EXPECT_EQ(VisibleLabels(run_->Window()), ClosingLine);
  SettleInput();
  TypeKey('A');
  EXPECT_EQ(InjectedThroughBarrier(), Then({InjectedPress('B'), InjectedRelease('B')}, BarrierEvents()));
}

// A minimised copy brought to the front is still nothing the player sees:
// the hand-over restores it, with its state as it was.
TEST_F(KeyforkerTest, SecondStartRestoresAMinimisedFirstCopy) {
  ASSERT_NO_FATAL_FAILURE(LaunchToPrompt(Routable));
  PostMessageA(run_->Window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(run_->Window()) != 0; }, 2000)) << "the window was not minimised";

  ProgramProcess second;
  ASSERT_TRUE(second.Start(run_->Folder().ProgramPath(), run_->Folder().Path()));
  EXPECT_EQ(second.WaitForExit(HandOverWaitMs), std::optional<DWORD>(0));
  EXPECT_TRUE(WaitUntil([&] { return !IsIconic(run_->Window()); }, HandOverWaitMs)) << "the running copy stays minimised";
  EXPECT_TRUE(IsWindowVisible(run_->Window()));
  EXPECT_EQ(VisibleLabels(run_->Window()), Player1Prompt);
}

// A copy still showing its first error box, before its window was ever
// shown, is a running copy all the same: a second start hands over to it
// and ends, and shows no box of its own; the first copy's box still waits
// for its OK, after which that copy ends.
TEST_F(KeyforkerTest, SecondStartWhileTheFirstShowsItsErrorBoxEnds) {
  run_ = std::make_unique<KeyforkerRun>(std::string("[player1]\n65=zz\n"));
  ASSERT_TRUE(run_->Ready());
  ASSERT_TRUE(run_->Start());
  std::vector<HWND> boxes;
  ASSERT_TRUE(WaitUntil([&] { return !(boxes = run_->Process().VisibleWindowsTitled("Error")).empty(); }, ProgramStartWaitMs))
      << "no box titled \"Error\"";

  ProgramProcess second;
  ASSERT_TRUE(second.Start(run_->Folder().ProgramPath(), run_->Folder().Path()));
  bool secondShowedWindow = false;
  ASSERT_TRUE(WaitUntil(
      [&] {
        secondShowedWindow = secondShowedWindow || second.HasVisibleWindow();
        return !second.Running();
      },
      5000))
      << "the second copy still runs";
  EXPECT_EQ(second.WaitForExit(0), std::optional<DWORD>(0));
  EXPECT_FALSE(secondShowedWindow);

  EXPECT_TRUE(run_->Process().Running());
  ASSERT_EQ(run_->Process().VisibleWindowsTitled("Error"), boxes) << "the first copy's box is gone";
  PostMessageA(boxes.front(), WM_COMMAND, IDOK, 0);
  EXPECT_EQ(run_->Process().WaitForExit(10000), std::optional<DWORD>(0));
}

// Any top-level window of the class counts as a running copy, whichever
// program owns it.
TEST_F(KeyforkerTest, AWindowOfTheClassInAnotherProgramCountsAsARunningCopy) {
  ForegroundHolder foreign(MainWindowClass);
  ForegroundHolder holder;
  ASSERT_TRUE(holder.TakeForeground()) << "the test cannot take the foreground";

  run_ = std::make_unique<KeyforkerRun>(Routable);
  ASSERT_TRUE(run_->Ready());
  ASSERT_TRUE(run_->Start());
  bool showedWindow = false;
  ASSERT_TRUE(WaitUntil(
      [&] {
        holder.Pump();
        showedWindow = showedWindow || run_->Process().HasVisibleWindow();
        return !run_->Process().Running();
      },
      HandOverWaitMs))
      << "the program still runs";
  EXPECT_EQ(run_->Process().WaitForExit(0), std::optional<DWORD>(0));
  EXPECT_FALSE(showedWindow);
  EXPECT_TRUE(WaitUntil([&] { holder.Pump(); return GetForegroundWindow() == foreign.Window(); }, HandOverWaitMs))
      << "the window of the class was not brought to the front";
}

TEST_F(KeyforkerTest, StartsAnewOnceTheRunningCopyHasEnded) {
  ASSERT_NO_FATAL_FAILURE(LaunchToPrompt(Routable));
  PostMessageA(run_->Window(), WM_CLOSE, 0, 0);
  ASSERT_EQ(run_->Process().WaitForExit(10000), std::optional<DWORD>(0));

  ProgramProcess again;
  ASSERT_TRUE(again.Start(run_->Folder().ProgramPath(), run_->Folder().Path()));
  HWND window = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (window = again.TopLevelWindow(MainWindowClass)) && IsWindowVisible(window); },
                        ProgramStartWaitMs))
      << "the new copy shows no window";
  EXPECT_TRUE(WaitUntil([&] { return VisibleLabels(window) == Player1Prompt; }, 5000));
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(again.WaitForExit(10000), std::optional<DWORD>(0));
}

TEST_F(KeyforkerTest, TwoCopiesStartedTogetherLeaveOneRunning) {
  // The race is narrow; a few rounds give it more chances to show.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    KeyforkerRun run(Routable);
    ASSERT_TRUE(run.Ready());
    ProgramProcess& first = run.Process();
    ProgramProcess second;
    ASSERT_TRUE(first.Start(run.Folder().ProgramPath(), run.Folder().Path(), true));
    ASSERT_TRUE(second.Start(run.Folder().ProgramPath(), run.Folder().Path(), true));
    first.Resume();
    second.Resume();

    const HANDLE both[] = {first.Handle(), second.Handle()};
    const DWORD woke = WaitForMultipleObjects(2, both, FALSE, 10000);
    ASSERT_TRUE(woke == WAIT_OBJECT_0 || woke == WAIT_OBJECT_0 + 1)
        << "both copies still run after 10 s; windows of the class: " << CountTopLevelWindows(MainWindowClass);
    ProgramProcess& ended = woke == WAIT_OBJECT_0 ? first : second;
    ProgramProcess& survivor = woke == WAIT_OBJECT_0 ? second : first;
    EXPECT_EQ(ended.WaitForExit(0), std::optional<DWORD>(0));

    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (window = survivor.TopLevelWindow(MainWindowClass)) != nullptr; }, ProgramStartWaitMs))
        << "the remaining copy shows no window";
    EXPECT_TRUE(survivor.Running());
    EXPECT_EQ(CountTopLevelWindows(MainWindowClass), 1);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(survivor.WaitForExit(10000), std::optional<DWORD>(0));
  }
}

}  // namespace
