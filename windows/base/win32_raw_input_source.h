/*
 * Lets code written against RawInputSource read real records, holding no state of its own.
 */
#pragma once

#include "raw_input_source.h"

// The raw input service itself.
class Win32RawInputSource final : public RawInputSource {
 public:
  UINT GetRawInputData(HRAWINPUT hRawInput, UINT uiCommand, LPVOID pData, PUINT pcbSize,
                       UINT cbSizeHeader) override;
};
