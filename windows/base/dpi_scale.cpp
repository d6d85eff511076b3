/*
 * Reads the screen's pixels per inch and scales 96-based lengths.
 */
#include "dpi_scale.h"

#include <windows.h>

int DpiScale::operator()(int length) const {
  // MulDiv rounds to nearest: 10 at 120 gives 12.5, so 13.
  return ::MulDiv(length, pixelsPerInch_, 96);
}

int ScreenPixelsPerInch() {
  HDC screen = ::GetDC(nullptr);
  const int pixelsPerInch = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ::ReleaseDC(nullptr, screen);
  return pixelsPerInch > 0 ? pixelsPerInch : 96;
}
