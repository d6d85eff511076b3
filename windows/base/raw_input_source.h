#pragma once

#include <windows.h>

// The one call of the raw input service that every WM_INPUT makes: the read
// of its record. The program reads through user32; tests hand in records and
// failed reads of their own.
class RawInputSource {
 public:
  virtual UINT GetRawInputData(HRAWINPUT hRawInput, UINT uiCommand, LPVOID pData, PUINT pcbSize,
                               UINT cbSizeHeader) = 0;

 protected:
  ~RawInputSource() = default;
};
