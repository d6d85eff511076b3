#include "uinput_keyboard.h"

#include <libevdev/libevdev.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "evdev_keys.h"
#include "uinput_support.h"

std::string UinputOpenProblem(int error) {
  if (error == ENOENT || error == ENODEV || error == ENXIO) {
    utsname kernel {};
    const std::string release = ::uname(&kernel) == 0 ? kernel.release : "";
    return UinputMissingProblem(FindUinputSupport("", release), release);
  }
  return std::string("cannot write to /dev/uinput (") + std::strerror(error) +
         "): install 60-keyforker.rules and join the \"input\" group, or run as root";
}

bool UinputKeyboard::Create(bool everyKey) {
  const DeviceDescription description = NewDeviceDescription();
  libevdev_set_name(description.get(), Name);
  libevdev_set_id_bustype(description.get(), BUS_VIRTUAL);
  libevdev_set_id_vendor(description.get(), Vendor);
  libevdev_set_id_product(description.get(), Product);
  libevdev_set_id_version(description.get(), 1);
  libevdev_enable_event_type(description.get(), EV_SYN);
  libevdev_enable_event_type(description.get(), EV_KEY);
  for (const EvdevKey& row : EvdevKeys())
    libevdev_enable_event_code(description.get(), EV_KEY, row.EvdevCode, nullptr);
  if (everyKey) {
    // Keyboard keys only: the button codes in between would make the
    // system take it for a mouse or a pad.
    for (unsigned code = KEY_ESC; code <= KEY_MAX; ++code) {
      const bool button = (code >= BTN_MISC && code < KEY_OK) || (code >= BTN_DPAD_UP && code <= BTN_DPAD_RIGHT) ||
                          code >= BTN_TRIGGER_HAPPY;
      if (!button) libevdev_enable_event_code(description.get(), EV_KEY, code, nullptr);
    }
  }

  switch (device_.Make(description.get())) {
    case UinputDevice::Outcome::CannotOpen:
      problem_ = UinputOpenProblem(device_.Error());
      return false;
    case UinputDevice::Outcome::CannotMake:
      problem_ = std::string("cannot make a virtual keyboard on /dev/uinput: ") + std::strerror(device_.Error());
      return false;
    case UinputDevice::Outcome::Made:
      break;
  }
  const char* devnode = device_.Devnode();
  struct stat node {};
  if (devnode == nullptr || ::stat(devnode, &node) != 0 || !S_ISCHR(node.st_mode)) {
    // Without its node the program could not tell its own keyboard from the
    // players' and would read back what it sends.
    problem_ = "cannot find the event node of its own virtual keyboard (are /sys and /dev mounted?)";
    return false;
  }
  node_ = node.st_rdev;
  return true;
}

void UinputKeyboard::WriteKey(uint16_t evdevCode, int32_t value) {
  // The key event and its report in one write: one system call per key, and
  // no reader ever sees the event without its report.
  input_event events[2]{};
  events[0].type = EV_KEY;
  events[0].code = evdevCode;
  events[0].value = value;
  events[1].type = EV_SYN;
  events[1].code = SYN_REPORT;
  // A failed write cannot be helped here; the next event tries again.
  const ssize_t written = ::write(device_.Fd(), events, sizeof events);
  static_cast<void>(written);
}
