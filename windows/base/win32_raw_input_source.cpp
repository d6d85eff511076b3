/*
 * Forwards each read to user32 unchanged; the leading :: keeps the method from calling itself.
 */
#include "win32_raw_input_source.h"

UINT Win32RawInputSource::GetRawInputData(HRAWINPUT hRawInput, UINT uiCommand, LPVOID pData, PUINT pcbSize,
                                          UINT cbSizeHeader) {
  return ::GetRawInputData(hRawInput, uiCommand, pData, pcbSize, cbSizeHeader);
}
