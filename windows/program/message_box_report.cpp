#include "message_box_report.h"

#include <windows.h>

void MessageBoxReport::ReportRefusedText(const RefusedText& refused) {
  // No owner window: the box is centred on the screen. Task-modal so that
  // the main window, should it exist, takes no input meanwhile. The text
  // holds the settings file's own bytes, which are in the ANSI code page.
  ::MessageBoxA(nullptr, RefusedTextMessage(refused).c_str(), "Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void MessageBoxReport::RequestEnd() {
  ::PostQuitMessage(0);
}
