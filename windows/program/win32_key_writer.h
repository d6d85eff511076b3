/*
 * Implements KeyWriter with the system's own keyboard calls and keeps no state between them.
 */
#pragma once

#include "key_writer.h"

// The injection service itself.
class Win32KeyWriter final : public KeyWriter {
 public:
  uint32_t MapVirtualKeyA(uint32_t uCode, uint32_t uMapType) override;
  void keybd_event(uint8_t bVk, uint8_t bScan, uint32_t dwFlags, uint32_t dwExtraInfo) override;
};
