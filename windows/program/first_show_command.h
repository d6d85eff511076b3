#pragma once

#include <windows.h>

// The show command of the main window's first showing, from the one the
// program was started with. A start that asks for no window (SW_HIDE) would
// leave the one copy out of reach for good: every later start hands over to
// it and ends. It is shown with SW_RESTORE, not SW_SHOWNORMAL: on a main
// window's first showing Windows may replace SW_SHOWNORMAL by the start's
// own show command, which is the SW_HIDE itself.
inline int FirstShowCommand(int startShowCommand) {
  return startShowCommand == SW_HIDE ? SW_RESTORE : startShowCommand;
}
