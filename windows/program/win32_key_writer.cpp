/*
 * Forwards both calls unchanged to Win32; the leading :: keeps each method from calling itself.
 */
#include "win32_key_writer.h"

#include <windows.h>

uint32_t Win32KeyWriter::MapVirtualKeyA(uint32_t uCode, uint32_t uMapType) {
  return ::MapVirtualKeyA(uCode, uMapType);
}

void Win32KeyWriter::keybd_event(uint8_t bVk, uint8_t bScan, uint32_t dwFlags, uint32_t dwExtraInfo) {
  ::keybd_event(bVk, bScan, dwFlags, dwExtraInfo);
}
