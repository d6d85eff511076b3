/*
 * Reads and operates the settings editor's window from a test, finding each control by its ID.
 * Readers use sent messages or direct window queries and return the state at that moment. Actions
 * end in a posted message, so they return before the editor has reacted, and a test must poll for
 * the effect, as ShowTableOf does.
 */
#include "settings_editor_view.h"

#include <algorithm>
#include <cstdlib>

#include "editor_layout.h"
#include "main_window_view.h"
#include "polling.h"

std::string BuiltEditorPath() {
  const char* other = std::getenv("KF_E2E_EDITOR");
  // A variable that is set but empty counts as unset.
  return other && *other ? other : KF_EDITOR_PATH;
}

std::string ControlText(HWND editor, int id) {
  return WindowText(GetDlgItem(editor, id));
}

std::vector<std::string> ListLines(HWND editor, int id) {
  HWND list = GetDlgItem(editor, id);
  std::vector<std::string> lines;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  // A failed count is -1, so the loop never runs and the result is empty.
  for (LRESULT i = 0; i < count; ++i) {
    // The system copies a list box line across processes for LB_GETTEXT,
    // into room of its own choosing (Wine: 512 characters): the buffer
    // must hold that much whatever the line's length.
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, i, 0);
    if (length < 0) break;
    std::wstring line(std::max<std::size_t>(static_cast<std::size_t>(length) + 1, 1024), L'\0');
    const LRESULT got = SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&line[0]));
    line.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    std::string narrow(line.size() * 2 + 1, '\0');
    const int bytes = WideCharToMultiByte(CP_ACP, 0, line.c_str(), static_cast<int>(line.size()), &narrow[0],
                                          static_cast<int>(narrow.size()), nullptr, nullptr);
    // An empty line converts to 0 bytes and is still added, so indexes keep matching the list box.
    narrow.resize(bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
    lines.push_back(narrow);
  }
  return lines;
}

bool IsChecked(HWND editor, int id) {
  return SendMessageA(GetDlgItem(editor, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void PressButton(HWND editor, int id) {
  PostMessageA(GetDlgItem(editor, id), BM_CLICK, 0, 0);
}

void AnswerBox(HWND box, int button) {
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

bool IsEnabled(HWND editor, int id) {
  return IsWindowEnabled(GetDlgItem(editor, id)) != FALSE;
}

int ChosenItem(HWND editor, int id) {
  return static_cast<int>(SendMessageA(GetDlgItem(editor, id), CB_GETCURSEL, 0, 0));
}

int PlayerButtonsShown(HWND editor) {
  int shown = 0;
  // Relies on consecutive button IDs. IsWindowVisible also checks the parents, so a hidden editor
  // gives 0.
  for (int id = PlayerButton1; id <= PlayerButton8; ++id) {
    if (IsWindowVisible(GetDlgItem(editor, id))) ++shown;
  }
  return shown;
}

void ChoosePlayers(HWND editor, int item) {
  HWND players = GetDlgItem(editor, PlayersCombo);
  SendMessageA(players, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  // CB_SETCURSEL sends no CBN_SELCHANGE itself; without this message the editor would not learn of
  // the choice.
  PostMessageA(editor, WM_COMMAND, MAKEWPARAM(PlayersCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(players));
}

void SelectEntry(HWND editor, int index) {
  HWND list = GetDlgItem(editor, KeyList);
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  PostMessageA(editor, WM_COMMAND, MAKEWPARAM(KeyList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

bool ShowTableOf(HWND editor, int number, unsigned timeoutMs) {
  // Player 3 maps to PlayerButton1 + 2, so number runs from 1 to 8.
  PressButton(editor, PlayerButton1 + number - 1);
  const std::string label = "&Table of player " + std::to_string(number) + ":";
  // Only the start of the label is compared; text after the colon may vary.
  return WaitUntil([&] { return ControlText(editor, TableLabel).compare(0, label.size(), label) == 0; }, timeoutMs,
                   10);
}
