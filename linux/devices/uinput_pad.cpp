#include "uinput_pad.h"

#include <libevdev/libevdev.h>
#include <unistd.h>

#include <cstring>

#include "pad_layout.h"

bool UinputPad::Create(int player) {
  name_ = "Keyforker pad " + std::to_string(player);
  const DeviceDescription description = NewDeviceDescription();
  libevdev_set_name(description.get(), name_.c_str());
  libevdev_set_id_bustype(description.get(), BUS_USB);
  libevdev_set_id_vendor(description.get(), Vendor);
  libevdev_set_id_product(description.get(), Product);
  libevdev_set_id_version(description.get(), Version);
  libevdev_enable_event_type(description.get(), EV_SYN);
  libevdev_enable_event_type(description.get(), EV_KEY);
  libevdev_enable_event_type(description.get(), EV_ABS);
  for (const PadOutput& output : PadOutputs()) {
    if (output.Type == EV_KEY) {
      libevdev_enable_event_code(description.get(), EV_KEY, output.Code, nullptr);
      continue;
    }
    // Every axis gets its range: without one the kernel gives it 0..0, and
    // SDL scales the triggers wrong. Fuzz 0, or the kernel would drop small
    // steps of what we send.
    input_absinfo range{};
    range.minimum = output.Minimum;
    range.maximum = output.Maximum;
    libevdev_enable_event_code(description.get(), EV_ABS, output.Code, &range);
  }
  switch (device_.Make(description.get())) {
    case UinputDevice::Outcome::CannotOpen:
      problem_ = std::string("cannot open /dev/uinput for a pad: ") + std::strerror(device_.Error());
      return false;
    case UinputDevice::Outcome::CannotMake:
      problem_ = std::string("cannot make a pad on /dev/uinput: ") + std::strerror(device_.Error());
      return false;
    case UinputDevice::Outcome::Made:
      break;
  }
  if (const char* devnode = device_.Devnode()) node_ = devnode;
  return true;
}

void UinputPad::WritePad(const PadChange* changes, std::size_t count) {
  // Every change of one key event and their report in one write: a reader
  // never sees half a diagonal.
  input_event events[PadOutputCount + 1]{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < count && n < PadOutputCount; ++i, ++n) {
    events[n].type = changes[i].Type;
    events[n].code = changes[i].Code;
    events[n].value = changes[i].Value;
  }
  events[n].type = EV_SYN;
  events[n].code = SYN_REPORT;
  ++n;
  const ssize_t written = ::write(device_.Fd(), events, n * sizeof(input_event));
  static_cast<void>(written);
}
