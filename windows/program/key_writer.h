#pragma once

#include <cstdint>

// Where the program's keys go out: the two calls of the keyboard injection
// service that key translation needs, named and typed as user32 has them.
// The Windows program forwards them to user32; tests record them.
class KeyWriter {
 public:
  virtual uint32_t MapVirtualKeyA(uint32_t uCode, uint32_t uMapType) = 0;
  virtual void keybd_event(uint8_t bVk, uint8_t bScan, uint32_t dwFlags, uint32_t dwExtraInfo) = 0;

 protected:
  ~KeyWriter() = default;
};

constexpr uint32_t MAPVK_VK_TO_VSC_CODE = 0;
constexpr uint32_t KEYEVENTF_EXTENDEDKEY_FLAG = 0x0001;
constexpr uint32_t KEYEVENTF_KEYUP_FLAG = 0x0002;
