/*
 * Reads the windows of another process into plain values by walking a parent's direct children
 * along the GetWindow chain, topmost first. ReadMainWindow gathers the window and its children in
 * one pass, while VisibleLabels and StaticTexts walk the same chain for a single fact. Nothing is
 * cached or locked, so a result describes the windows at the moment of the call, and a read made
 * while the program is changing them can mix two states.
 */
#include "main_window_view.h"

const char* LabelName(int id) {
  switch (id) {
    case text0: return "text0";
    case text1a: return "text1a";
    case text1b: return "text1b";
    case text2a: return "text2a";
    case text2b: return "text2b";
    case text3: return "text3";
  }
  return "?";
}

std::string WindowText(HWND window) {
  // GetWindowText on another process's window reads the text the system
  // keeps for it and sends the owner no message, so a busy program cannot
  // stall the reader.
  char text[512];
  const int length = GetWindowTextA(window, text, sizeof text);
  // A failed read and an empty title both give length 0 and so an empty string; a text of more
  // than 511 characters is cut.
  return std::string(text, length > 0 ? length : 0);
}

namespace {

std::string ClassOf(HWND window) {
  char name[256];
  const int length = GetClassNameA(window, name, sizeof name);
  return std::string(name, length > 0 ? length : 0);
}

}  // namespace

MainWindowView ReadMainWindow(HWND window) {
  MainWindowView view{};
  view.ClassName = ClassOf(window);
  view.Caption = WindowText(window);
  RECT client{};
  GetClientRect(window, &client);
  view.Client = {client.right - client.left, client.bottom - client.top};
  GetWindowRect(window, &view.Bounds);
  view.Style = GetWindowLongA(window, GWL_STYLE);
  view.Visible = IsWindowVisible(window) != 0;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    ChildView c{};
    c.Id = GetDlgCtrlID(child);
    c.ClassName = ClassOf(child);
    c.Text = WindowText(child);
    c.Style = GetWindowLongA(child, GWL_STYLE);
    // The child's own style bit, because IsWindowVisible would also say no for a shown child of a
    // hidden parent.
    c.Visible = (c.Style & WS_VISIBLE) != 0;
    GetWindowRect(child, &c.Bounds);
    // Treats the rectangle as two points and moves both from screen to client coordinates. With
    // the client area starting at (100, 200), a child at screen (110, 230) gets left 10 and top
    // 30.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&c.Bounds), 2);
    view.Children.push_back(c);
  }
  return view;
}

std::set<int> VisibleLabels(HWND window) {
  std::set<int> ids;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) ids.insert(GetDlgCtrlID(child));
  return ids;
}

std::string DescribeLabels(const std::set<int>& ids) {
  std::string text = "{";
  // A size of 1 means that only the brace is there, so the first name gets no comma: 101 and 102
  // give "{text1a, text1b}", an empty set "{}".
  for (int id : ids) text += std::string(text.size() > 1 ? ", " : "") + LabelName(id);
  return text + "}";
}

std::vector<std::string> StaticTexts(HWND window) {
  std::vector<std::string> texts;
  // Window class names ignore case, so the comparison does too.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (lstrcmpiA(ClassOf(child).c_str(), "Static") == 0) texts.push_back(WindowText(child));
  return texts;
}
