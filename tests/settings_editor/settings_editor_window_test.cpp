// The editor window as built, at 96 and at 144 pixels per inch: laid out
// without overlaps, every text readable in full, and usable from the
// keyboard.
#include "settings_editor_window.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "editor_layout.h"
#include "entry_text.h"
#include "injection_signature.h"
#include "key_names.h"
#include "message_pump.h"
#include "players_choices.h"
#include "queued_raw_input.h"

namespace {

// Not the program's class name: a window under test must never be taken
// for the editor by anything else on the desktop.
constexpr wchar_t TestClassName[] = L"KeyforkerSettingsEditorUnderTest";

std::wstring TextOf(HWND hwnd) {
  wchar_t text[512] = {};
  ::GetWindowTextW(hwnd, text, 512);
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  ::GetClassNameW(hwnd, name, 64);
  return name;
}

RECT ClientBoundsOf(HWND parent, HWND child) {
  RECT bounds{};
  ::GetWindowRect(child, &bounds);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
  return bounds;
}

// Width and height of a text in the control's own font, with the access
// key marks as the control draws them.
SIZE TextExtent(HWND control, const std::wstring& text) {
  HDC dc = ::GetDC(control);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT box{0, 0, 0, 0};
  ::DrawTextW(dc, text.c_str(), -1, &box, DT_CALCRECT | DT_SINGLELINE);
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  return {box.right - box.left, box.bottom - box.top};
}

class EditorWindowTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { ASSERT_TRUE(editor_.Create(::GetModuleHandleW(nullptr), DpiScale(GetParam()), TestClassName)); }
  HWND Child(int id) const { return ::GetDlgItem(editor_.Handle(), id); }
  QueuedRawInput rawInput_;
  SettingsEditorWindow editor_{rawInput_};
};

TEST_P(EditorWindowTest, ControlsLieInsideTheWindowWithoutOverlapping) {
  HWND window = editor_.Handle();
  RECT client{};
  ::GetClientRect(window, &client);
  const DpiScale scale(GetParam());
  EXPECT_EQ(client.right, scale(EditorClientWidth));
  EXPECT_EQ(client.bottom, scale(EditorClientHeight));

  std::vector<std::pair<int, RECT>> placed;
  for (const EditorControl& control : EditorControls) {
    HWND child = Child(control.Id);
    ASSERT_NE(child, nullptr) << control.Id;
    const RECT bounds = ClientBoundsOf(window, child);
    EXPECT_GE(bounds.left, 0) << control.Id;
    EXPECT_GE(bounds.top, 0) << control.Id;
    EXPECT_LE(bounds.right, client.right) << control.Id;
    EXPECT_LE(bounds.bottom, client.bottom) << control.Id;
    for (const auto& other : placed) {
      RECT overlap{};
      EXPECT_FALSE(::IntersectRect(&overlap, &bounds, &other.second)) << control.Id << " overlaps " << other.first;
    }
    placed.emplace_back(control.Id, bounds);
  }
}

TEST_P(EditorWindowTest, EveryTextFitsItsControl) {
  // A check box draws its box before the text.
  const int boxRoom = DpiScale(GetParam())(20);
  std::map<int, std::vector<std::wstring>> texts;
  for (const EditorControl& control : EditorControls) {
    if (control.Kind == ControlKind::List || control.Kind == ControlKind::DropDown) continue;
    texts[control.Id].push_back(TextOf(Child(control.Id)));
  }
  // The lines the window writes while it runs, at their longest.
  texts[FindingsLabel].push_back(L"&Findings in the file as Save will write it (99):");
  for (uint16_t typed = 1; typed < 255; ++typed) {
    for (uint16_t sent : {typed, static_cast<uint16_t>(161), static_cast<uint16_t>(165)}) {
      const std::string line = LastKeyLine(typed, sent);
      texts[LastKeyLabel].push_back(std::wstring(line.begin(), line.end()));
    }
  }
  texts[PromptLine].push_back(L"Player 8, entry 32: press the key the player types, on any keyboard (Esc cancels).");
  texts[PromptLine].push_back(
      L"Player 8: Keypad Decimal (110, 0x6E) -> now press the key to send (Esc cancels).");
  texts[PromptLine].push_back(
      L"Players 1 to 8 each press RETURN on a keyboard of their own; askplayer2 is not read.");
  texts[PromptLine].push_back(L"Two play; askplayer2 says whether player 2 is asked for a keyboard of their own.");
  texts[TableLabel].push_back(L"&Table of player 8: key typed -> key sent");

  for (const auto& [id, lines] : texts) {
    HWND child = Child(id);
    RECT bounds{};
    ::GetClientRect(child, &bounds);
    const int room = bounds.right - (id == AskPlayer2Check ? boxRoom : 0);
    for (const std::wstring& text : lines) {
      const SIZE extent = TextExtent(child, text);
      EXPECT_LE(extent.cx, room) << id << ": " << std::string(text.begin(), text.end());
      EXPECT_LE(extent.cy, bounds.bottom) << id;
    }
  }
  // The items of the count of players, beside the drop-down's arrow.
  HWND players = Child(PlayersCombo);
  RECT box{};
  ::GetClientRect(players, &box);
  ASSERT_EQ(::SendMessageW(players, CB_GETCOUNT, 0, 0), PlayersItemCount);
  for (int item = 0; item < PlayersItemCount; ++item) {
    EXPECT_LE(TextExtent(players, PlayersItemText(item)).cx, box.right - ::GetSystemMetrics(SM_CXVSCROLL) - 6) << item;
  }
}

// Tab walks the controls in the order of the layout; each label's access
// key leads to the control after it, and no two controls share a key.
TEST_P(EditorWindowTest, KeyboardUsersReachEveryControl) {
  HWND window = editor_.Handle();
  std::map<wchar_t, int> accessKeys;
  HWND previousLabel = nullptr;
  std::vector<int> tabOrder;
  for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const int id = ::GetDlgCtrlID(child);
    const std::wstring text = TextOf(child);
    const std::size_t amp = text.find(L'&');
    if (amp != std::wstring::npos && amp + 1 < text.size()) {
      const wchar_t key = static_cast<wchar_t>(std::towlower(text[amp + 1]));
      EXPECT_EQ(accessKeys.count(key), 0u) << "access key " << static_cast<char>(key) << " of " << id
                                           << " is also that of " << accessKeys[key];
      accessKeys[key] = id;
    }
    if (previousLabel) {
      EXPECT_TRUE(::GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP)
          << "the label " << ::GetDlgCtrlID(previousLabel) << " leads to " << id << ", which takes no focus";
      previousLabel = nullptr;
    }
    if (ClassOf(child) == L"Static" && amp != std::wstring::npos) previousLabel = child;
    if (::GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) tabOrder.push_back(id);
  }
  // Of the player buttons, only the one pressed is a tab stop: the arrow
  // keys move within them.
  const std::vector<int> expected = {PlayersCombo, AskPlayer2Check, PlayerButton1, KeyList,      AddButton,
                                     ChangeButton, RemoveButton,    MoveUpButton,  MoveDownButton, SendAsCombo,
                                     FindingsList, OpenButton,      SaveButton};
  EXPECT_EQ(tabOrder, expected);
  // Every button and the check box can be reached by its access key.
  for (int id : {AskPlayer2Check, AddButton, ChangeButton, RemoveButton, MoveUpButton, MoveDownButton, OpenButton,
                 SaveButton, PlayerButton1, PlayerButton2, PlayerButton3, PlayerButton4, PlayerButton5, PlayerButton6,
                 PlayerButton7, PlayerButton8}) {
    EXPECT_NE(TextOf(Child(id)).find(L'&'), std::wstring::npos) << id;
  }
}

// As in a dialog: a label's access key goes to the control after it, and a
// player's presses that player's button.
TEST_P(EditorWindowTest, AccessKeysMoveTheFocus) {
  ::ShowWindow(editor_.Handle(), SW_SHOWNA);
  const struct {
    wchar_t Key;
    int Focus;
  } cases[] = {{L'p', PlayersCombo}, {L't', KeyList}, {L'f', FindingsList}, {L'2', PlayerButton2}};
  for (const auto& c : cases) {
    ::SetFocus(Child(SaveButton));
    MSG message{Child(SaveButton), WM_SYSCHAR, c.Key, 0, 0, {0, 0}};
    EXPECT_TRUE(editor_.PreTranslateMessage(message)) << static_cast<char>(c.Key);
    EXPECT_EQ(::GetFocus(), Child(c.Focus)) << static_cast<char>(c.Key);
  }
  EXPECT_EQ(TextOf(Child(TableLabel)), L"&Table of player 2: key typed -> key sent");
}

INSTANTIATE_TEST_SUITE_P(PixelsPerInch, EditorWindowTest, ::testing::Values(96, 144),
                         [](const ::testing::TestParamInfo<int>& info) { return "Dpi" + std::to_string(info.param); });

std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The count of players decides which tables the window offers: a button
// for each player who plays, the pressed one a tab stop and its table
// shown, and askplayer2 no longer to be ticked.
TEST(EditorPlayersTest, TheCountChosenOffersEachTableUpToIt) {
  QueuedRawInput rawInput;
  {
    SettingsEditorWindow editor(rawInput);
    ASSERT_TRUE(editor.Create(::GetModuleHandleW(nullptr), DpiScale(96), TestClassName));
    HWND window = editor.Handle();
    auto child = [&](int id) { return ::GetDlgItem(window, id); };
    auto choosePlayers = [&](int item) {
      ::SendMessageW(child(PlayersCombo), CB_SETCURSEL, static_cast<WPARAM>(item), 0);
      ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(PlayersCombo, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(child(PlayersCombo)));
    };
    auto press = [&](int id) {
      ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(child(id)));
    };
    // Which buttons show, and which of them is pressed and a tab stop.
    auto buttons = [&] {
      std::wstring state;
      for (int id = PlayerButton1; id <= PlayerButton8; ++id) {
        if ((::GetWindowLongW(child(id), GWL_STYLE) & WS_VISIBLE) == 0) continue;
        const bool pressed = ::SendMessageW(child(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
        const bool tabStop = (::GetWindowLongW(child(id), GWL_STYLE) & WS_TABSTOP) != 0;
        state += pressed && tabStop ? L'#' : pressed || tabStop ? L'?' : L'.';
      }
      return state;
    };
    EXPECT_EQ(::SendMessageW(child(PlayersCombo), CB_GETCURSEL, 0, 0), UnstatedPlayersItem);
    EXPECT_EQ(buttons(), L"#.");
    EXPECT_TRUE(::IsWindowEnabled(child(AskPlayer2Check)));

    choosePlayers(PlayersItemOf(4));
    EXPECT_EQ(buttons(), L"#...");
    EXPECT_FALSE(::IsWindowEnabled(child(AskPlayer2Check)));
    press(PlayerButton4);
    EXPECT_EQ(buttons(), L"...#");
    EXPECT_EQ(TextOf(child(TableLabel)), L"&Table of player 4: key typed -> key sent");

    press(AddButton);
    const HANDLE keyboard = reinterpret_cast<HANDLE>(0x77);
    rawInput.Queue = {{QueuedRawInput::Keyboard(keyboard, 'W', false), 32},
                      {QueuedRawInput::Keyboard(keyboard, 'I', false), 32}};
    for (std::size_t i = 0; i < 2; ++i) ::SendMessageW(window, WM_INPUT, RIM_INPUT, static_cast<LPARAM>(i));
    EXPECT_EQ(::SendMessageW(child(KeyList), LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(TextOf(child(PromptLine)).substr(0, 6), L"Added:");

    // Fewer players: the table shown is the last player's who still plays.
    choosePlayers(PlayersItemOf(3));
    EXPECT_EQ(buttons(), L"..#");
    EXPECT_EQ(TextOf(child(TableLabel)), L"&Table of player 3: key typed -> key sent");
    EXPECT_EQ(::SendMessageW(child(KeyList), LB_GETCOUNT, 0, 0), 0);
    choosePlayers(UnstatedPlayersItem);
    EXPECT_EQ(buttons(), L".#");
    EXPECT_TRUE(::IsWindowEnabled(child(AskPlayer2Check)));
    choosePlayers(PlayersItemOf(8));
    press(PlayerButton4);
    EXPECT_EQ(buttons(), L"...#....");
    EXPECT_EQ(::SendMessageW(child(KeyList), LB_GETCOUNT, 0, 0), 1) << "the table of player 4 is kept while hidden";
    press(PlayerButton8);
    EXPECT_EQ(buttons(), L".......#");
    EXPECT_EQ(TextOf(child(TableLabel)), L"&Table of player 8: key typed -> key sent");
  }
  DropPendingQuit();
}

// The editor reads raw input as the program does: a failed read and a key
// that keyforker.exe injected count for nothing; the next two keys pressed
// make the entry, the second with the side that was pressed.
TEST(EditorRawInputTest, AddTakesTheKeysFromTheRecordsItReads) {
  QueuedRawInput rawInput;
  {
    SettingsEditorWindow editor(rawInput);
    ASSERT_TRUE(editor.Create(::GetModuleHandleW(nullptr), DpiScale(96), TestClassName));
    HWND window = editor.Handle();
    HWND add = ::GetDlgItem(window, AddButton);
    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(AddButton, BN_CLICKED), reinterpret_cast<LPARAM>(add));

    const HANDLE keyboard = reinterpret_cast<HANDLE>(0x77);
    RAWINPUT injected = QueuedRawInput::Keyboard(keyboard, 'Q', false);
    injected.data.keyboard.ExtraInformation = InjectedKeySignature;
    rawInput.Queue = {{QueuedRawInput::Keyboard(keyboard, 'Z', false), static_cast<UINT>(-1)},
                      {QueuedRawInput::Keyboard(keyboard, 'W', false), 32},
                      {QueuedRawInput::Keyboard(keyboard, 'W', true), 32},
                      {injected, 32},
                      {QueuedRawInput::Keyboard(keyboard, VK_CONTROL, false, RI_KEY_E0, 0x1D), 32}};
    const std::size_t records = rawInput.Queue.size();
    for (std::size_t i = 0; i < records; ++i) ::SendMessageW(window, WM_INPUT, RIM_INPUT, static_cast<LPARAM>(i));

    EXPECT_EQ(::SendMessageW(::GetDlgItem(window, KeyList), LB_GETCOUNT, 0, 0), 1);
    const std::wstring added = Widen("Added: " + DescribeKey('W') + " -> " + DescribeKey(VK_RCONTROL));
    EXPECT_EQ(TextOf(::GetDlgItem(window, PromptLine)).substr(0, added.size()), added);
    EXPECT_EQ(TextOf(::GetDlgItem(window, LastKeyLabel)), Widen(LastKeyLine(VK_CONTROL, VK_RCONTROL)));
    ASSERT_EQ(rawInput.Calls.size(), records);
    for (const QueuedRawInput::Call& call : rawInput.Calls) {
      EXPECT_EQ(call.Command, static_cast<UINT>(RID_INPUT));
      EXPECT_EQ(call.Size, 40u);
      EXPECT_EQ(call.HeaderSize, 16u);
    }
  }
  DropPendingQuit();
}

}  // namespace
