#pragma once

#include <cstdint>

#include "key_output.h"
#include "key_writer.h"
#include "target_holders.h"

// The injection calls of the routing core, carried out on the program's own
// keyboard. The kernel drops a press of a key that is down and a release of
// a key that is up on that keyboard, so each target key is pressed once,
// repeated while any source key holds it, and released when the last one
// lets go. The routing names no source key in its calls: the program says
// which key event it is routing before it hands the event on.
class VirtualKeyOutput final : public KeyOutput {
 public:
  explicit VirtualKeyOutput(KeyWriter& writer) : writer_(writer) {}

  // The key event that the following calls answer.
  void BeginSourceEvent(uint32_t device, uint16_t sourceCode, bool keyDown);

  uint32_t MapVirtualKeyA(uint32_t uCode, uint32_t uMapType) override;
  void keybd_event(uint8_t bVk, uint8_t bScan, uint32_t dwFlags, uint32_t dwExtraInfo) override;

  // A keyboard went away: its keys will never be released.
  void ReleaseKeysOf(uint32_t device);
  // The program ends: nothing may stay down on its keyboard.
  void ReleaseAllKeys();

 private:
  static void WriteRelease(void* writer, uint16_t target);

  KeyWriter& writer_;
  TargetHolders holders_;
  uint32_t sourceDevice_ = 0;
  uint16_t sourceCode_ = 0;
  bool sourceDown_ = false;
};
