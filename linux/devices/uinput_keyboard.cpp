#include "uinput_keyboard.h"

#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "evdev_keys.h"
#include "uinput_support.h"

namespace {

struct LibevdevFree {
  void operator()(libevdev* device) const { libevdev_free(device); }
};

}  // namespace

std::string UinputOpenProblem(int error) {
  if (error == ENOENT || error == ENODEV || error == ENXIO) {
    utsname kernel {};
    const std::string release = ::uname(&kernel) == 0 ? kernel.release : "";
    return UinputMissingProblem(FindUinputSupport("", release), release);
  }
  return std::string("cannot write to /dev/uinput (") + std::strerror(error) +
         "): install 60-keyforker.rules and join the \"input\" group, or run as root";
}

UinputKeyboard::~UinputKeyboard() {
  // Destroying the device before its file closes lets the kernel release
  // whatever is still down and tell every reader that the device is gone.
  if (device_ != nullptr) libevdev_uinput_destroy(device_);
}

bool UinputKeyboard::Create(bool everyKey) {
  uinput_.Reset(::open(UinputPath, O_RDWR | O_CLOEXEC));
  if (!uinput_.Valid()) {
    problem_ = UinputOpenProblem(errno);
    return false;
  }

  const std::unique_ptr<libevdev, LibevdevFree> description(libevdev_new());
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

  const int created = libevdev_uinput_create_from_device(description.get(), uinput_.Get(), &device_);
  if (created != 0) {
    device_ = nullptr;
    problem_ = std::string("cannot make a virtual keyboard on /dev/uinput: ") + std::strerror(-created);
    return false;
  }
  const char* devnode = libevdev_uinput_get_devnode(device_);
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
  const ssize_t written = ::write(uinput_.Get(), events, sizeof events);
  static_cast<void>(written);
}
