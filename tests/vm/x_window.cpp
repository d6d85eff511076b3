/*
 * Finds another program's top-level window by its caption and then acts on it over one X
 * connection, which the constructor opens and the destructor closes. Find stores the window's id,
 * and Place, PinnedToItsSize, Move and AskToClose use that id, so Find must have returned true
 * before they are called. Shown runs the same search but leaves the stored id alone. The requests
 * that change something end in XSync, so the server has handled them when the call returns.
 */
#include "x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

XWindow::XWindow() : display_(XOpenDisplay(nullptr)) {}

XWindow::~XWindow() {
  if (display_ == nullptr) return;
  if (cover_ != 0) XDestroyWindow(display_, cover_);
  XCloseDisplay(display_);
}

// Needs an open display; Find and Shown check that first. Returns 0 when nothing matches.
unsigned long XWindow::Search(const std::string& caption) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  unsigned long found = 0;
  if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) return 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes{};
    if (XFetchName(display_, children[i], &name) != 0 && name != nullptr) {
      // A hidden window with the same caption is passed over and the loop goes on to the next
      // child.
      if (caption == name && XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
          attributes.map_state == IsViewable)
        found = children[i];
      // Xlib allocates the name, so it is freed whether or not it matched.
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

bool XWindow::Find(const std::string& caption, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (display_ != nullptr) {
    // Searching before looking at the clock gives even a zero timeout one try. After a timeout the
    // stored id is 0.
    window_ = Search(caption);
    if (window_ != 0) return true;
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool XWindow::Shown(const std::string& caption) { return display_ != nullptr && Search(caption) != 0; }

XWindow::Box XWindow::Place() {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window_, &attributes);
  int left = 0, top = 0;
  ::Window child = 0;
  // The attributes give a position relative to the parent, so the window's own corner (0, 0) is
  // translated to root coordinates instead.
  XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &left, &top, &child);
  return Box{left, top, attributes.width, attributes.height};
}

XWindow::Box XWindow::Screen() {
  const int screen = DefaultScreen(display_);
  return Box{0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

bool XWindow::PinnedToItsSize() {
  XSizeHints hints{};
  long supplied = 0;
  if (XGetWMNormalHints(display_, window_, &hints, &supplied) == 0) return false;
  const Box place = Place();
  // Both flags must be set, as the sizes mean nothing without them. A 400x300 window passes only
  // with minimum and maximum both 400x300.
  return (hints.flags & PMinSize) != 0 && (hints.flags & PMaxSize) != 0 && hints.min_width == place.Width &&
         hints.max_width == place.Width && hints.min_height == place.Height && hints.max_height == place.Height;
}

void XWindow::Move(int left, int top) {
  XMoveWindow(display_, window_, left, top);
  XSync(display_, False);
}

void XWindow::Cover() {
  const Box screen = Screen();
  cover_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, static_cast<unsigned>(screen.Width),
                               static_cast<unsigned>(screen.Height), 0, 0, 0);
  XMapRaised(display_, cover_);
  XSync(display_, False);
}

void XWindow::AskToClose() {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  // Format 32 makes Xlib send the data as longs, which is why data.l is filled.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window.
  XSendEvent(display_, window_, False, NoEventMask, &event);
  XSync(display_, False);
}
