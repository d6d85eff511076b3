#include "input_keyboard.h"

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "keyboard_check.h"

InputKeyboard::InputKeyboard(UniqueFd fd, dev_t node, std::string path, libevdev* device)
    : fd_(std::move(fd)), node_(node), path_(std::move(path)), device_(device) {
  // libevdev read the keys held at the open.
  for (unsigned code = 0; code <= KEY_MAX; ++code)
    if (libevdev_get_event_value(device_, EV_KEY, code) != 0) keys_.Note(static_cast<uint16_t>(code), 1);
  hasPointer_ = libevdev_has_event_type(device_, EV_REL) || libevdev_has_event_type(device_, EV_ABS);
}

InputKeyboard::~InputKeyboard() { libevdev_free(device_); }

InputKeyboard::OpenResult InputKeyboard::Open(const std::string& path, bool (*shouldOpen)(void*, dev_t),
                                              void* context, std::unique_ptr<InputKeyboard>& keyboard) {
  // Asked before opening, so that the program never opens its own keyboard.
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0 || !S_ISCHR(before.st_mode)) return OpenResult::Failed;
  if (!shouldOpen(context, before.st_rdev)) return OpenResult::NotWanted;

  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) return errno == EACCES || errno == EPERM ? OpenResult::Denied : OpenResult::Failed;
  // The name may have passed to another node between the two looks.
  struct stat opened {};
  if (::fstat(fd.Get(), &opened) != 0) return OpenResult::Failed;
  if (opened.st_rdev != before.st_rdev && !shouldOpen(context, opened.st_rdev)) return OpenResult::NotWanted;

  libevdev* device = nullptr;
  if (libevdev_new_from_fd(fd.Get(), &device) != 0) return OpenResult::Failed;
  if (!CountsAsKeyboard(device)) {
    libevdev_free(device);
    return OpenResult::NotKeyboard;
  }
  // Its events' times on the clock that the taking is timed by.
  if (libevdev_set_clock_id(device, CLOCK_MONOTONIC) != 0) {
    libevdev_free(device);
    return OpenResult::Failed;
  }
  keyboard.reset(new InputKeyboard(std::move(fd), opened.st_rdev, path, device));
  return OpenResult::Opened;
}

KeyboardIdentity InputKeyboard::Identity() const {
  KeyboardIdentity identity;
  identity.Bus = static_cast<uint16_t>(libevdev_get_id_bustype(device_));
  identity.Vendor = static_cast<uint16_t>(libevdev_get_id_vendor(device_));
  identity.Product = static_cast<uint16_t>(libevdev_get_id_product(device_));
  identity.Version = static_cast<uint16_t>(libevdev_get_id_version(device_));
  if (const char* phys = libevdev_get_phys(device_)) identity.Phys = phys;
  if (const char* uniq = libevdev_get_uniq(device_)) identity.Uniq = uniq;
  return identity;
}

bool InputKeyboard::Take() {
  if (libevdev_grab(device_, LIBEVDEV_GRAB) != 0) return false;
  // Read after the taking is done: every event of an earlier time may have
  // reached the system.
  timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  takenAt_ = static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
  taken_ = true;
  return true;
}

void InputKeyboard::GiveBack() {
  if (!taken_) return;
  libevdev_grab(device_, LIBEVDEV_UNGRAB);
  taken_ = false;
}

bool InputKeyboard::Read(Batch& batch) {
  // One read takes what the kernel has: a key's scan code, the key and its
  // report come together, and a full buffer is read again at once.
  for (;;) {
    const ssize_t length = ::read(fd_.Get(), batch.Events, sizeof batch.Events);
    if (length < 0 && errno == EINTR) continue;
    if (length <= 0) return false;
    batch.Count = static_cast<std::size_t>(length) / sizeof(input_event);
    readAll_ = batch.Count < sizeof batch.Events / sizeof batch.Events[0];
    return batch.Count > 0;
  }
}

void InputKeyboard::Revoke() { ::ioctl(fd_.Get(), EVIOCREVOKE, nullptr); }

bool InputKeyboard::Resync(void (*changed)(void*, uint16_t, int32_t), void* context) {
  // libevdev asks the device for its keys as they are and tells the
  // difference from the keys as last seen as events of their own, so a key
  // let go meanwhile is released like any other.
  for (unsigned code = 0; code <= KEY_MAX; ++code) {
    const int down = keys_.IsDown(code) ? 1 : 0;
    if (libevdev_get_event_value(device_, EV_KEY, code) != down) libevdev_set_event_value(device_, EV_KEY, code, down);
  }
  // libevdev reads the device on its own while it syncs; with nothing more
  // queued, those reads must not wait for the next key.
  const int flags = ::fcntl(fd_.Get(), F_GETFL);
  ::fcntl(fd_.Get(), F_SETFL, flags | O_NONBLOCK);
  input_event event;
  bool synced = libevdev_next_event(device_, LIBEVDEV_READ_FLAG_FORCE_SYNC, &event) == LIBEVDEV_READ_STATUS_SYNC;
  while (synced) {
    const int status = libevdev_next_event(device_, LIBEVDEV_READ_FLAG_SYNC, &event);
    if (status == -EAGAIN) break;
    if (status != LIBEVDEV_READ_STATUS_SYNC) synced = false;
    if (!synced || event.type != EV_KEY) continue;
    keys_.Note(event.code, event.value);
    changed(context, event.code, event.value);
  }
  ::fcntl(fd_.Get(), F_SETFL, flags);
  return synced;
}
