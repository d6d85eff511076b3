#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "key_writer.h"
#include "uinput_device.h"

// What is missing when /dev/uinput could not be opened, and how to get it.
std::string UinputOpenProblem(int error);

// The program's own keyboard, made through /dev/uinput: the keys it sends
// reach every program as if typed. Removed when the object goes.
class UinputKeyboard final : public KeyWriter {
 public:
  static constexpr const char* Name = "Keyforker";
  static constexpr uint16_t Vendor = 0x4B46;  // "KF"
  static constexpr uint16_t Product = 0x0001;

  // Makes the device; on failure Problem() says what is missing and how to
  // get it. With `everyKey` it can send every key a keyboard may have, not
  // only the known keys: keys of a keyboard grabbed for the program alone
  // pass through it.
  bool Create(bool everyKey = false);
  const std::string& Problem() const { return problem_; }
  // The device number of its event node, by which the program knows it.
  dev_t Node() const { return node_; }

  void WriteKey(uint16_t evdevCode, int32_t value) override;

 private:
  UinputDevice device_;
  dev_t node_ = 0;
  std::string problem_;
};
