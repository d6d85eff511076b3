#pragma once

#include <memory>
#include <string>

#include "unique_fd.h"

struct libevdev;
struct libevdev_uinput;

// Where the program's own devices are made.
constexpr const char* UinputPath = "/dev/uinput";

// What a device of the program's own is to have, before it is made: its
// name, ids and events, as libevdev describes a device.
struct LibevdevFree {
  void operator()(libevdev* device) const;
};
using DeviceDescription = std::unique_ptr<libevdev, LibevdevFree>;
DeviceDescription NewDeviceDescription();

// A device of the program's own (its keyboard, a player's pad), made
// through /dev/uinput. It owns the file and the device, and removes the
// device before the file closes: the kernel then lets go of whatever is
// still down and tells every reader that the device is gone.
class UinputDevice {
 public:
  enum class Outcome { Made, CannotOpen, CannotMake };

  UinputDevice() = default;
  UinputDevice(const UinputDevice&) = delete;
  UinputDevice& operator=(const UinputDevice&) = delete;
  ~UinputDevice();

  // Opens /dev/uinput and makes the device `description` describes; for
  // CannotOpen and CannotMake, Error() says why (an errno).
  Outcome Make(const libevdev* description);
  int Error() const { return error_; }
  // Its event node, e.g. /dev/input/event7; nullptr when it cannot be found.
  const char* Devnode() const;

  // Where its events are written.
  int Fd() const { return uinput_.Get(); }

 private:
  UniqueFd uinput_;
  libevdev_uinput* device_ = nullptr;
  int error_ = 0;
};
