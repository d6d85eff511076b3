#pragma once

#include <windows.h>

#include <cstring>
#include <deque>
#include <vector>

#include "raw_input_source.h"

// Serves the records queued in it, each with the result its read gives, and
// reads from the system once the queue is empty. Keeps the arguments of
// every read.
class QueuedRawInput final : public RawInputSource {
 public:
  struct Read {
    RAWINPUT Record;
    UINT Result;
  };
  struct Call {
    UINT Command;
    UINT Size;
    UINT HeaderSize;
  };

  UINT GetRawInputData(HRAWINPUT hRawInput, UINT uiCommand, LPVOID pData, PUINT pcbSize,
                       UINT cbSizeHeader) override {
    Calls.push_back({uiCommand, *pcbSize, cbSizeHeader});
    if (Queue.empty()) return ::GetRawInputData(hRawInput, uiCommand, pData, pcbSize, cbSizeHeader);
    const Read read = Queue.front();
    Queue.pop_front();
    std::memcpy(pData, &read.Record, sizeof read.Record);
    return read.Result;
  }

  // A keyboard record of `device`, as the system fills it.
  static RAWINPUT Keyboard(HANDLE device, USHORT vk, bool released, USHORT flags = 0, USHORT makeCode = 0) {
    RAWINPUT record{};
    record.header.dwType = RIM_TYPEKEYBOARD;
    record.header.dwSize = 32;
    record.header.hDevice = device;
    record.data.keyboard.MakeCode = makeCode;
    record.data.keyboard.VKey = vk;
    record.data.keyboard.Flags = static_cast<USHORT>(flags | (released ? RI_KEY_BREAK : RI_KEY_MAKE));
    record.data.keyboard.Message = released ? WM_KEYUP : WM_KEYDOWN;
    return record;
  }

  std::deque<Read> Queue;
  std::vector<Call> Calls;
};
