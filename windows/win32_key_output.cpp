/*
 * Passes key mapping and key events straight to Win32.
 */
#include "win32_key_output.h"

#include <windows.h>

// Without the leading ::, the method would call itself.
uint32_t Win32KeyOutput::MapVirtualKeyA(uint32_t uCode, uint32_t uMapType) {
  return ::MapVirtualKeyA(uCode, uMapType);
}

void Win32KeyOutput::keybd_event(uint8_t bVk, uint8_t bScan, uint32_t dwFlags, uint32_t dwExtraInfo) {
  ::keybd_event(bVk, bScan, dwFlags, dwExtraInfo);
}
