#include "settings_editor_view.h"

#include <cstdlib>

#include "main_window_view.h"

std::string BuiltEditorPath() {
  const char* other = std::getenv("KF_E2E_EDITOR");
  return other && *other ? other : KF_EDITOR_PATH;
}

std::string ControlText(HWND editor, int id) {
  return WindowText(GetDlgItem(editor, id));
}

std::vector<std::string> ListLines(HWND editor, int id) {
  HWND list = GetDlgItem(editor, id);
  std::vector<std::string> lines;
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // The system copies a list box line across processes for LB_GETTEXT.
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, i, 0);
    if (length < 0) break;
    std::string line(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT got = SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&line[0]));
    line.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    lines.push_back(line);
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
