/*
 * Makes a device in two steps: the caller fills in a description, then Make opens the uinput node
 * and creates the device on that descriptor.
 */
#include "uinput_device.h"

#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <unistd.h>

#include <cerrno>

void LibevdevFree::operator()(libevdev* device) const { libevdev_free(device); }

DeviceDescription NewDeviceDescription() { return DeviceDescription(libevdev_new()); }

UinputDevice::~UinputDevice() {
  // Members are destroyed after this body, so uinput_ is still open here.
  if (device_ != nullptr) libevdev_uinput_destroy(device_);
}

UinputDevice::Outcome UinputDevice::Make(const libevdev* description) {
  uinput_.Reset(::open(UinputPath, O_RDWR | O_CLOEXEC));
  if (!uinput_.Valid()) {
    error_ = errno;
    return Outcome::CannotOpen;
  }
  const int made = libevdev_uinput_create_from_device(description, uinput_.Get(), &device_);
  if (made != 0) {
    device_ = nullptr;
    // libevdev returns a negative errno; the sign is turned so that Error() suits strerror.
    error_ = -made;
    return Outcome::CannotMake;
  }
  return Outcome::Made;
}

const char* UinputDevice::Devnode() const {
  return device_ != nullptr ? libevdev_uinput_get_devnode(device_) : nullptr;
}
