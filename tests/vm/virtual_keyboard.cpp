/*
 * Builds an input device through /dev/uinput and types on it by writing input_event records to the
 * same descriptor. The constructor declares what the device can send, then names and creates it,
 * and last looks up its node in sysfs; the kernel takes capabilities only before creation. Send
 * and Move each write one whole report, closed by SYN_REPORT. A failed step throws, save in
 * Unplug, which the destructor also runs.
 */
#include "virtual_keyboard.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace {

// Reads errno, so `ok` must come straight from the call it judges, with nothing between to
// overwrite errno.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// The evdev node of the uinput device whose sysfs name is `sysname`
// (inputN): its one eventM child in sysfs.
std::string EventNodeOf(const std::string& sysname) {
  const std::string dir = "/sys/devices/virtual/input/" + sysname;
  DIR* d = opendir(dir.c_str());
  Check(d != nullptr, "open sysfs folder of the keyboard");
  std::string node;
  while (dirent* entry = readdir(d)) {
    // Entries without the prefix are skipped; "event7" gives /dev/input/event7.
    if (std::strncmp(entry->d_name, "event", 5) == 0) node = std::string("/dev/input/") + entry->d_name;
  }
  // Closed before the check below, whose throw would otherwise leak the handle.
  closedir(d);
  if (node.empty()) throw std::runtime_error("no event node for " + sysname);
  return node;
}

}  // namespace

VirtualKeyboard::VirtualKeyboard(const std::string& name, Keys keys, const std::string& phys, Repeats repeats) {
  fd_ = open("/dev/uinput", O_WRONLY | O_CLOEXEC);
  Check(fd_ >= 0, "open /dev/uinput");
  Check(ioctl(fd_, UI_SET_EVBIT, EV_KEY) == 0, "UI_SET_EVBIT");
  if (repeats == Repeats::AsRealKeyboards) Check(ioctl(fd_, UI_SET_EVBIT, EV_REP) == 0, "UI_SET_EVBIT");
  // Every key of a full-size keyboard, so that any test key can be typed and
  // the device looks like a keyboard by every rule.
  for (int code = KEY_ESC; code <= KEY_MICMUTE; ++code) {
    if (keys == Keys::NoReturn && (code == KEY_ENTER || code == KEY_KPENTER)) continue;
    Check(ioctl(fd_, UI_SET_KEYBIT, code) == 0, "UI_SET_KEYBIT");
  }
  if (keys == Keys::WithPointer) {
    // The loop above ends below the BTN_ codes, so the buttons need declaring here.
    for (const int button : {BTN_LEFT, BTN_RIGHT}) Check(ioctl(fd_, UI_SET_KEYBIT, button) == 0, "UI_SET_KEYBIT");
    Check(ioctl(fd_, UI_SET_EVBIT, EV_REL) == 0, "UI_SET_EVBIT");
    for (const int axis : {REL_X, REL_Y}) Check(ioctl(fd_, UI_SET_RELBIT, axis) == 0, "UI_SET_RELBIT");
  }
  if (!phys.empty()) Check(ioctl(fd_, UI_SET_PHYS, phys.c_str()) == 0, "UI_SET_PHYS");
  uinput_setup setup{};
  setup.id.bustype = BUS_USB;
  setup.id.vendor = 0x1d6b;
  setup.id.product = 0x0104;
  // `setup` starts zeroed and its last byte is never written, so a name too long is cut but still
  // terminated.
  std::strncpy(setup.name, name.c_str(), UINPUT_MAX_NAME_SIZE - 1);
  Check(ioctl(fd_, UI_DEV_SETUP, &setup) == 0, "UI_DEV_SETUP");
  Check(ioctl(fd_, UI_DEV_CREATE) == 0, "UI_DEV_CREATE");
  char sysname[64] = {};
  // Success returns the length copied, not 0, hence >= 0.
  Check(ioctl(fd_, UI_GET_SYSNAME(sizeof sysname), sysname) >= 0, "UI_GET_SYSNAME");
  node_ = EventNodeOf(sysname);
  // devtmpfs makes the node before UI_DEV_CREATE returns; wait anyway
  // rather than race a slower kernel.
  for (int i = 0; i < 200 && access(node_.c_str(), F_OK) != 0; ++i) usleep(1000);
}

VirtualKeyboard::~VirtualKeyboard() { Unplug(); }

// The -1 left in fd_ makes a second call, such as the destructor's after a test's own, do nothing.
void VirtualKeyboard::Unplug() {
  if (fd_ < 0) return;
  ioctl(fd_, UI_DEV_DESTROY);
  close(fd_);
  fd_ = -1;
}

void VirtualKeyboard::Move(int dx, int dy) {
  input_event events[3] = {};
  events[0].type = EV_REL;
  events[0].code = REL_X;
  events[0].value = dx;
  events[1].type = EV_REL;
  events[1].code = REL_Y;
  events[1].value = dy;
  events[2].type = EV_SYN;
  events[2].code = SYN_REPORT;
  Check(write(fd_, events, sizeof events) == static_cast<ssize_t>(sizeof events), "write motion");
}

void VirtualKeyboard::Send(int code, int value) {
  // Zeroed times will do: the kernel stamps the events itself.
  input_event events[2] = {};
  events[0].type = EV_KEY;
  events[0].code = static_cast<__u16>(code);
  events[0].value = value;
  events[1].type = EV_SYN;
  events[1].code = SYN_REPORT;
  Check(write(fd_, events, sizeof events) == static_cast<ssize_t>(sizeof events), "write key event");
}
