// A key code text that is no number: the error box, then the end.
#include <algorithm>

#include "keyforker_test_fixture.h"
#include "polling.h"

namespace {

std::vector<HWND> ErrorBoxesOf(const ProgramProcess& process) { return process.VisibleWindowsTitled("Error"); }

// ButtonText and ButtonId come from the last visible button found, so they describe the box's
// button only when Buttons is 1.
struct BoxControls {
  int Buttons = 0;
  std::string ButtonText;
  int ButtonId = 0;
  bool Icon = false;
};

BoxControls ControlsOf(HWND box) {
  BoxControls controls;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[64];
    GetClassNameA(child, name, sizeof name);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    if (lstrcmpiA(name, "Button") == 0 && (style & WS_VISIBLE)) {
      ++controls.Buttons;
      controls.ButtonText = WindowText(child);
      controls.ButtonId = GetDlgCtrlID(child);
    }
    // The type of a static control is a number in the low bits, not a set of flags. SS_ICON is 3,
    // so a plain bit test would also accept centred (1) and right-aligned (2) text.
    if (lstrcmpiA(name, "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) controls.Icon = true;
  }
  return controls;
}

struct RefusedCase {
  const char* Name;
  const char* Settings;
  const char* FirstMessage;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.Name; }


class RefusedKeyCodeTest : public KeyforkerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedKeyCodeTest, FirstBoxWaitsForOkThenTheProgramEndsWithCode0) {
  // The run is started step by step here, because these settings make the program stop at a box.
  run_ = std::make_unique<KeyforkerRun>(std::string(GetParam().Settings));
  ASSERT_TRUE(run_->Ready());
  ASSERT_TRUE(run_->Start());
  ProgramProcess& program = run_->Process();

  std::vector<HWND> boxes;
  // The assignment inside the condition keeps the windows of the successful poll for the checks
  // below.
  ASSERT_TRUE(WaitUntil([&] { return !(boxes = ErrorBoxesOf(program)).empty(); }, ProgramStartWaitMs))
      << "no box titled \"Error\"";
  // Even settings with several refused texts must show one box at a time.
  ASSERT_EQ(boxes.size(), 1u);
  const HWND box = boxes.front();
  const std::vector<std::string> texts = StaticTexts(box);
  // An icon is a static control as well, so the message is searched for among the texts instead of
  // being expected at a fixed place.
  EXPECT_NE(std::find(texts.begin(), texts.end(), GetParam().FirstMessage), texts.end())
      << "message expected: " << GetParam().FirstMessage;
  const BoxControls controls = ControlsOf(box);
  EXPECT_EQ(controls.Buttons, 1);
  EXPECT_EQ(controls.ButtonId, IDOK);
  EXPECT_EQ(controls.ButtonText, "OK");
  EXPECT_TRUE(controls.Icon) << "the box shows no icon";
  RECT bounds;
  GetWindowRect(box, &bounds);
  // Whole-number division rounds the way the expected position does: a box 301 wide on a screen
  // 1024 wide belongs at (1024 - 301) / 2 = 361.
  EXPECT_EQ(bounds.left, (GetSystemMetrics(SM_CXSCREEN) - (bounds.right - bounds.left)) / 2);
  EXPECT_EQ(bounds.top, (GetSystemMetrics(SM_CYSCREEN) - (bounds.bottom - bounds.top)) / 2);

  // The first box waits for its OK.
  EXPECT_FALSE(program.WaitForExit(300).has_value()) << "the program ended before OK";
  EXPECT_TRUE(IsWindow(box));

  // This is the command that a press of OK gives the box, and posting it needs neither the focus
  // nor the mouse.
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  // Every later box closes by itself, so nothing more needs pressing.
  EXPECT_EQ(program.WaitForExit(10000), std::optional<DWORD>(0));
}

// In ThreeRefusedTexts the entry 65=66 is fine, so the first refusal is 1.0, the source of the
// next entry, ahead of its target qq and of player 2's "6 5". In PlayersOutOfRange the refused zz
// stands earlier in the file, yet the message about players has to come first. EmptyValue expects
// a message that ends right after the colon and the space.
INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedKeyCodeTest,
    ::testing::Values(
        RefusedCase{"OneRefusedTarget", "[player1]\n65=zz\n", "Cant convert this number: zz"},
        RefusedCase{"EmptyValue", "[player1]\n65=\n", "Cant convert this number: "},
        // Source before target, entries in file order, player 1 before player 2.
        RefusedCase{"ThreeRefusedTexts", "[player1]\n65=66\n1.0=qq\n[player2]\n67=6 5\n",
                    "Cant convert this number: 1.0"},
        // How many play comes first, named as written.
        RefusedCase{"PlayersOutOfRange", "[player1]\n65=zz\n[settings]\nplayers=9\n", "players=9: players are 2 to 8"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.Name; });

}  // namespace
