#include "input_keyboard.h"

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "evdev_key_event.h"
#include "grab_timing.h"
#include "keyboard_check.h"
#include "router.h"

InputKeyboard::InputKeyboard(UniqueFd fd, dev_t node, libevdev* device)
    : fd_(std::move(fd)), node_(node), device_(device) {
  // libevdev read the keys held at the open.
  for (unsigned code = 0; code <= KEY_MAX; ++code)
    if (libevdev_get_event_value(device_, EV_KEY, code) != 0) Note(static_cast<uint16_t>(code), 1);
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
  keyboard.reset(new InputKeyboard(std::move(fd), opened.st_rdev, device));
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

void InputKeyboard::Route(Router& router, uint16_t code, int32_t value) {
  KeyEvent event;
  const bool taken = ToKeyEvent(id_, code, value, event) && router.Route(event);
  // Keys the router never sees (the Windows key, media keys) pass too.
  if (passage_ != nullptr && !taken && value >= 0 && value <= 2) passage_->PassKey(id_, code, value);
}

bool InputKeyboard::Take(KeyPassage& passage) {
  if (libevdev_grab(device_, LIBEVDEV_GRAB) != 0) return false;
  passage_ = &passage;
  return true;
}

bool InputKeyboard::AnyKeyDown() const {
  // The keys as read so far: EVIOCGKEY would tell the kernel's state too,
  // but it drops the key events still queued for this reader, releases
  // among them.
  return ::AnyKeyDown(keysDown_, sizeof keysDown_);
}

void InputKeyboard::Note(uint16_t code, int32_t value) {
  // A repeat changes no key's state.
  if (code > KEY_MAX || (value != 0 && value != 1)) return;
  const auto bit = static_cast<uint8_t>(1u << (code % 8));
  keysDown_[code / 8] = static_cast<uint8_t>(value != 0 ? keysDown_[code / 8] | bit : keysDown_[code / 8] & ~bit);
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

bool InputKeyboard::Hand(const Batch& batch, Router& router) {
  for (std::size_t i = 0; i < batch.Count; ++i) {
    const input_event& event = batch.Events[i];
    if (event.type == EV_SYN && event.code == SYN_DROPPED) return Resync(router);
    if (event.type != EV_KEY) continue;
    Note(event.code, event.value);
    Route(router, event.code, event.value);
  }
  return true;
}

void InputKeyboard::Revoke() { ::ioctl(fd_.Get(), EVIOCREVOKE, nullptr); }

bool InputKeyboard::Resync(Router& router) {
  // The kernel lost events. What came since is incomplete and is dropped;
  // libevdev asks the device for its keys as they are and tells the
  // difference from the keys as last seen as events of their own, so a key
  // let go meanwhile is released like any other.
  for (unsigned code = 0; code <= KEY_MAX; ++code) {
    const int down = IsDown(code) ? 1 : 0;
    if (libevdev_get_event_value(device_, EV_KEY, code) != down) libevdev_set_event_value(device_, EV_KEY, code, down);
  }
  // libevdev reads the device on its own while it syncs; with nothing more
  // queued, those reads must not wait for the next key.
  const int flags = ::fcntl(fd_.Get(), F_GETFL);
  ::fcntl(fd_.Get(), F_SETFL, flags | O_NONBLOCK);
  const bool synced = SyncKeys(router);
  ::fcntl(fd_.Get(), F_SETFL, flags);
  return synced;
}

bool InputKeyboard::SyncKeys(Router& router) {
  input_event event;
  if (libevdev_next_event(device_, LIBEVDEV_READ_FLAG_FORCE_SYNC, &event) != LIBEVDEV_READ_STATUS_SYNC) return false;
  for (;;) {
    const int status = libevdev_next_event(device_, LIBEVDEV_READ_FLAG_SYNC, &event);
    if (status == -EAGAIN) return true;
    if (status != LIBEVDEV_READ_STATUS_SYNC) return false;
    if (event.type != EV_KEY) continue;
    Note(event.code, event.value);
    Route(router, event.code, event.value);
  }
}
