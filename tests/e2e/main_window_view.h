#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <vector>

// Control IDs of the six labels of the program's main window.
enum LabelId : int {
  text0 = 100,
  text1a = 101,
  text1b = 102,
  text2a = 103,
  text2b = 104,
  text3 = 105,
};
const char* LabelName(int id);

// One child window of the main window as another process sees it.
struct ChildView {
  int Id;
  std::string ClassName;
  std::string Text;
  bool Visible;   // its own WS_VISIBLE
  RECT Bounds;    // in the parent's client coordinates
  LONG Style;
};

// The main window as another process sees it.
struct MainWindowView {
  std::string ClassName;
  std::string Caption;
  SIZE Client;
  RECT Bounds;  // screen coordinates of the outer window
  LONG Style;
  bool Visible;
  std::vector<ChildView> Children;  // in stacking order, topmost first
};

MainWindowView ReadMainWindow(HWND window);
// Control IDs of the labels whose WS_VISIBLE is set.
std::set<int> VisibleLabels(HWND window);
std::string DescribeLabels(const std::set<int>& ids);

// Texts of every static control of a top-level window, such as a message
// box, in stacking order.
std::vector<std::string> StaticTexts(HWND window);
std::string WindowText(HWND window);
