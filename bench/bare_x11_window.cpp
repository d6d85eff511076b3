// The least a Linux program with a window can do, as the baseline for the
// start-up figure of the real program's window: it opens the display and
// maps one window of the same size, then waits to be ended.
#include <X11/Xlib.h>
#include <unistd.h>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const ::Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 405, 69, 0, 0, 0xF0F0F0);
  XStoreName(display, window, "Keyforker 11");
  XMapWindow(display, window);
  XFlush(display);
  pause();
  XCloseDisplay(display);
  return 0;
}
