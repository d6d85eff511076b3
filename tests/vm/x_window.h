#pragma once

#include <chrono>
#include <string>

typedef struct _XDisplay Display;

// A top-level window on the X display of DISPLAY, as a window manager
// deals with it: its place, its size hints, a move, a window over it, and
// the request to close it.
class XWindow {
 public:
  struct Box {
    int Left, Top, Width, Height;
  };

  XWindow();
  ~XWindow();
  XWindow(const XWindow&) = delete;
  XWindow& operator=(const XWindow&) = delete;

  bool Connected() const { return display_ != nullptr; }
  // Waits for a shown top-level window captioned `caption`.
  bool Find(const std::string& caption, std::chrono::milliseconds timeout);
  // Whether a top-level window captioned `caption` is shown now.
  bool Shown(const std::string& caption);

  Box Place();
  Box Screen();
  // Whether the size hints pin the window to its size, so that no window
  // manager lets it be resized.
  bool PinnedToItsSize();

  void Move(int left, int top);
  // Shows a window of the test's own over the whole screen.
  void Cover();
  // Sends WM_DELETE_WINDOW, as a window manager does for the close button.
  void AskToClose();

 private:
  unsigned long Search(const std::string& caption);

  Display* display_ = nullptr;
  unsigned long window_ = 0;
  unsigned long cover_ = 0;
};
