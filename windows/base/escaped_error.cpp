/*
 * Shows the error's text and returns once the box closes.
 */
#include "escaped_error.h"

#include "application_title.h"

void ReportEscapedError(HWND owner, const char* what) {
  ::MessageBoxA(owner, what, ApplicationTitle, MB_OK | MB_ICONERROR);
}
