// The program's start-up and its window, read from outside the process.
#include <algorithm>
#include <string>
#include <vector>

#include "keyforker_test_fixture.h"
#include "polling.h"

namespace {

int Scaled(int pixels) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return MulDiv(pixels, dpi, 96);
}

TEST_F(KeyforkerTest, ShowsInitThenThePromptForPlayer1WhenTheTimerFires) {
  ASSERT_NO_FATAL_FAILURE(Launch(Routable));
  const double shownAt = NowSeconds();
  std::vector<std::set<int>> seen = {VisibleLabels(run_->Window())};
  const MainWindowView atStart = ReadMainWindow(run_->Window());
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::set<int> now = VisibleLabels(run_->Window());
        if (now != seen.back()) seen.push_back(now);
        return now == Player1Prompt;
      },
      5000))
      << "labels shown at the end: " << DescribeLabels(seen.back());
  const double delay = NowSeconds() - shownAt;

  EXPECT_EQ(seen.front(), InitShown) << "first labels seen: " << DescribeLabels(seen.front());
  const auto init = std::find_if(atStart.Children.begin(), atStart.Children.end(),
                                 [](const ChildView& c) { return c.Id == text0; });
  ASSERT_NE(init, atStart.Children.end());
  EXPECT_EQ(init->Text, "init");
  // The window was seen shown a little after it was shown, so this delay is
  // a lower bound of the time the prompt took; a prompt that came at once,
  // with no timer, stays far below it.
  EXPECT_GE(delay, 0.15) << "the prompt came " << delay * 1000 << " ms after the window was seen";
  RecordProperty("prompt_delay_ms", static_cast<int>(delay * 1000));
}

TEST_F(KeyforkerTest, ReturnDuringInitAssignsNothing) {
  ASSERT_NO_FATAL_FAILURE(Launch(Routable));
  const double shownAt = NowSeconds();
  ASSERT_EQ(VisibleLabels(run_->Window()), InitShown);
  // Wine hands raw input to no one until a window is in the foreground, and
  // drops some for a moment after that; RETURN is typed again and again
  // through the first half of the 250 ms of "init", so that the later ones
  // surely arrive, and well before the timer.
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == run_->Window(); }, 2000));
  double lastTyped = 0;
  while (NowSeconds() - shownAt < 0.12) {
    TypeKey(VkReturn);
    lastTyped = NowSeconds() - shownAt;
    Sleep(5);
  }
  if (lastTyped < 0.06 || VisibleLabels(run_->Window()).count(text0) == 0)
    GTEST_SKIP() << "RETURN could not be typed through the first half of \"init\"";

  // Had that RETURN counted, the closing line would stand beside the prompt.
  ASSERT_TRUE(run_->WaitForLabels(Player1Prompt))
      << "labels shown: " << DescribeLabels(VisibleLabels(run_->Window()));
  ASSERT_NO_FATAL_FAILURE(PressReturnFor(ClosingLine));
  ClearInjected();
  TypeKey('A');
  EXPECT_EQ(InjectedThroughBarrier(),
            Then({InjectedPress('B'), InjectedRelease('B')}, BarrierEvents()));
}

// Started minimised, the window has not been seen: "init" stands and the
// prompt comes only after the window is first restored.
TEST_F(KeyforkerTest, StartedMinimisedPromptsOnlyAfterTheFirstRestore) {
  run_ = std::make_unique<KeyforkerRun>(Routable);
  ASSERT_TRUE(run_->Ready());
  ASSERT_TRUE(run_->Start(false, SW_SHOWMINNOACTIVE));
  HWND window = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] { return (window = run_->Process().TopLevelWindow(MainWindowClass)) && IsIconic(window); },
      ProgramStartWaitMs))
      << "no minimised window";
  EXPECT_FALSE(WaitUntil([&] { return VisibleLabels(window) != InitShown; }, 600))
      << "labels shown: " << DescribeLabels(VisibleLabels(window));

  PostMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsIconic(window); }, 2000)) << "the window was not restored";
  const double restoredAt = NowSeconds();
  ASSERT_TRUE(WaitUntil([&] { return VisibleLabels(window) == Player1Prompt; }, 5000))
      << "labels shown: " << DescribeLabels(VisibleLabels(window));
  EXPECT_GE(NowSeconds() - restoredAt, 0.15);
}

// However the start asks to show the window, the player gets to see it,
// centred, and the prompts follow: a minimised or maximised start shows it
// once restored, a start that asks for no window shows it at once.
TEST_F(KeyforkerTest, EveryStartShowCommandEndsInTheCentredWindowAndItsPrompt) {
  const struct {
    const char* Name;
    int ShowCommand;
  } starts[] = {{"minimised", SW_SHOWMINNOACTIVE}, {"maximised", SW_SHOWMAXIMIZED}, {"hidden", SW_HIDE}};
  for (const auto& start : starts) {
    SCOPED_TRACE(start.Name);
    run_ = std::make_unique<KeyforkerRun>(Routable);
    ASSERT_TRUE(run_->Ready());
    ASSERT_TRUE(run_->Start(false, start.ShowCommand));
    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (window = run_->Process().TopLevelWindow(MainWindowClass)) && IsWindowVisible(window); },
        ProgramStartWaitMs))
        << "no shown window";
    if (IsIconic(window) || IsZoomed(window)) PostMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    // Under emulation, with other tests beside it, a restore may take
    // seconds.
    ASSERT_TRUE(WaitUntil([&] { return !IsIconic(window) && !IsZoomed(window); }, 10000))
        << "the window was not restored";
    // The restore changes the window's state before its place: wait for
    // the place.
    RECT bounds{};
    const auto centred = [&] {
      GetWindowRect(window, &bounds);
      return bounds.left == std::max(0L, (GetSystemMetrics(SM_CXSCREEN) - (bounds.right - bounds.left)) / 2) &&
             bounds.top == std::max(0L, (GetSystemMetrics(SM_CYSCREEN) - (bounds.bottom - bounds.top)) / 2);
    };
    EXPECT_TRUE(WaitUntil(centred, 5000)) << "the window stands at " << bounds.left << ", " << bounds.top;
    EXPECT_TRUE(WaitUntil([&] { return VisibleLabels(window) == Player1Prompt; }, 5000))
        << "labels shown: " << DescribeLabels(VisibleLabels(window));
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(run_->Process().WaitForExit(10000), std::optional<DWORD>(0));
  }
}

struct LabelLayout {
  int Id;
  int Left;
  int Top;
  const char* Caption;
};

const LabelLayout Layout[] = {
    {text0, 4, 4, "init"},
    {text1a, 4, 4, "Please press [RETURN] (the big one)"},
    {text1b, 8, 40, "on the Keyboard that belongs to Player 1"},
    {text2a, 4, 4, "Please press [RETURN] (the big one)"},
    {text2b, 4, 40, "on the Keyboard that belongs to Player 2"},
    {text3, 4, 40, "Close this program when you are done."},
};

TEST_F(KeyforkerTest, WindowIsCentredWithItsCaptionSizeAndLabels) {
  ASSERT_NO_FATAL_FAILURE(LaunchToPrompt(Routable));
  const MainWindowView view = ReadMainWindow(run_->Window());

  EXPECT_EQ(view.ClassName, "TheKeyforker");
  EXPECT_EQ(view.Caption, "Keyforker 11");
  EXPECT_EQ(view.Client.cx, Scaled(405));
  EXPECT_EQ(view.Client.cy, Scaled(69));

  const int width = view.Bounds.right - view.Bounds.left;
  const int height = view.Bounds.bottom - view.Bounds.top;
  EXPECT_EQ(view.Bounds.left, std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2));
  EXPECT_EQ(view.Bounds.top, std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2));

  // Fixed single border, system menu and minimise button only.
  EXPECT_TRUE(view.Style & WS_SYSMENU);
  EXPECT_TRUE(view.Style & WS_MINIMIZEBOX);
  EXPECT_FALSE(view.Style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(view.Style & WS_THICKFRAME);

  std::vector<int> stacking;
  for (const ChildView& child : view.Children) stacking.push_back(child.Id);
  // Topmost first: the reverse of the order of creation.
  EXPECT_EQ(stacking, (std::vector<int>{text0, text1b, text2a, text3, text2b, text1a}));

  for (const LabelLayout& expected : Layout) {
    SCOPED_TRACE(LabelName(expected.Id));
    const auto child = std::find_if(view.Children.begin(), view.Children.end(),
                                    [&](const ChildView& c) { return c.Id == expected.Id; });
    ASSERT_NE(child, view.Children.end());
    EXPECT_EQ(child->Text, expected.Caption);
    EXPECT_EQ(child->Bounds.left, Scaled(expected.Left));
    EXPECT_EQ(child->Bounds.top, Scaled(expected.Top));
    EXPECT_EQ(child->Bounds.right - child->Bounds.left, Scaled(397));
    EXPECT_EQ(child->Bounds.bottom - child->Bounds.top, Scaled(25));
    EXPECT_EQ(child->Visible, expected.Id == text1a || expected.Id == text1b);
  }
}

// The prompt after each RETURN on the one keyboard, and what the keys do
// once routing has begun: under Wine every key comes from the same device,
// so with "askplayer2" 1 that keyboard becomes player 2's as well, and its
// keys still go through player 1's table.
struct PromptCase {
  const char* Name;
  const char* AskPlayer2;
  std::vector<std::set<int>> PromptAfterEachReturn;
};

void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.Name; }


class PromptTest : public KeyforkerTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptTest, ReturnMovesThePromptOnThenKeysGoThroughPlayer1sTable) {
  const PromptCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LaunchToPrompt(std::string("[settings]\naskplayer2=") + c.AskPlayer2 +
                                         "\n[player1]\n" + SentinelEntry + "65=66\n13=74\n"
                                         "[player2]\n" + SentinelEntry + "65=67\n13=75\n"));
  ClearInjected();
  for (const std::set<int>& prompt : c.PromptAfterEachReturn) {
    ASSERT_NO_FATAL_FAILURE(PressReturnFor(prompt));
    // Ignored while a player is still awaited; routed once none is.
    TypeKey('A');
  }
  TypeKey(VkReturn);
  // The assigning RETURNs and the keys typed while a player was awaited
  // inject nothing; RETURN and A are then translated by player 1's table.
  std::vector<KeyEventView> expected = {InjectedPress('B'), InjectedRelease('B'), InjectedPress('J'),
                                        InjectedRelease('J')};
  EXPECT_EQ(InjectedThroughBarrier(), Then(expected, BarrierEvents()));
  EXPECT_EQ(VisibleLabels(run_->Window()), ClosingLine);
  for (const ChildView& child : ReadMainWindow(run_->Window()).Children) {
    const auto layout = std::find_if(std::begin(Layout), std::end(Layout),
                                     [&](const LabelLayout& l) { return l.Id == child.Id; });
    ASSERT_NE(layout, std::end(Layout));
    EXPECT_EQ(child.Text, layout->Caption) << LabelName(child.Id);
  }
}

INSTANTIATE_TEST_SUITE_P(AskPlayer2, PromptTest,
                         ::testing::Values(PromptCase{"Off", "0", {ClosingLine}},
                                           PromptCase{"On", "1", {Player2Prompt, ClosingLine}}),
                         [](const ::testing::TestParamInfo<PromptCase>& info) { return info.param.Name; });

// With "players", a keyboard holds one place only. Under Wine every key
// comes from the one keyboard: after it has claimed player 1's place, its
// RETURN claims nothing more, the window goes on asking for player 2, and
// nothing is routed, its keys through player 1's table included.
class PlayersPromptTest : public KeyforkerTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlayersPromptTest, TheOneKeyboardTakesPlayer1sPlaceOnlyAndThePromptStaysOnPlayer2) {
  ASSERT_NO_FATAL_FAILURE(LaunchToPrompt("[settings]\nplayers=" + std::to_string(GetParam()) +
                                         "\naskplayer2=0\n[player1]\n" + SentinelEntry + "65=66\n13=74\n"
                                         "[player2]\n" + SentinelEntry + "65=67\n13=75\n"));
  ClearInjected();
  ASSERT_NO_FATAL_FAILURE(PressReturnFor(Player2Prompt));
  const std::string asksForPlayer2 = "on the Keyboard that belongs to Player 2";
  const auto asked = [&] {
    for (const ChildView& child : ReadMainWindow(run_->Window()).Children)
      if (child.Id == text2b) return child.Text;
    return std::string("(no text2b)");
  };
  EXPECT_EQ(asked(), asksForPlayer2);

  TypeKey(VkReturn);
  TypeKey('A');
  TypeKey(SentinelKey);
  // Nothing answers a key that is ignored: the test watches for a while
  // for a change that must not come. The keyboard was heard a moment ago,
  // when its first RETURN moved the prompt on.
  EXPECT_FALSE(WaitUntil(
      [&] {
        return VisibleLabels(run_->Window()) != Player2Prompt || asked() != asksForPlayer2 ||
               recorder_->CountWithExtra(ProgramMark) > 0;
      },
      1000));
  EXPECT_EQ(VisibleLabels(run_->Window()), Player2Prompt)
      << "labels shown: " << DescribeLabels(VisibleLabels(run_->Window()));
  EXPECT_EQ(asked(), asksForPlayer2);
  EXPECT_EQ(ViewsOf(recorder_->WithExtra(ProgramMark)), std::vector<KeyEventView>{});
}

// Two players as "askplayer2=1" asks for them, but a keyboard holds one
// place; four and eight, where the prompt would move on to player 3.
INSTANTIATE_TEST_SUITE_P(Players, PlayersPromptTest, ::testing::Values(2, 4, 8),
                         [](const ::testing::TestParamInfo<int>& info) { return "Of" + std::to_string(info.param); });

}  // namespace
