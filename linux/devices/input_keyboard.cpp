#include "input_keyboard.h"

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "keyboard_check.h"

InputKeyboard::InputKeyboard(UniqueFd fd, dev_t node, std::string path, libevdev* device)
    : fd_(std::move(fd)),
      node_(node),
      path_(std::move(path)),
      device_(device),
      controls_(::ControlsBesideKeys(device_)) {}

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
  // Its events' times on the clock that the grab is timed by.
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
  if (const char* name = libevdev_get_name(device_)) identity.Name = name;
  return identity;
}

bool InputKeyboard::Grab(GrabWitness& witness) {
  // The second reader: one of its own, on its events' clock, with nothing
  // queued.
  UniqueFd second(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat opened {};
  int clock = CLOCK_MONOTONIC;
  if (!second.Valid() || ::fstat(second.Get(), &opened) != 0 || opened.st_rdev != node_ ||
      ::ioctl(second.Get(), EVIOCSCLOCKID, &clock) != 0)
    return false;
  input_event events[64];
  while (::read(second.Get(), events, sizeof events) > 0) {
  }
  // A key down now, though every event read so far let it go, came since:
  // not now. Asked once the second reader reads, so that the keys as the system
  // sees them at the grab are these, then what the second reader has.
  uint8_t held[KeyState::ByteCount] = {};
  if (!KeysDown(held)) return false;
  for (const uint8_t byte : held)
    if (byte != 0) return false;
  witness.Start(MonotonicMicroseconds());
  if (libevdev_grab(device_, LIBEVDEV_GRAB) != 0) return false;
  bool holds = true;
  for (ssize_t length; holds && (length = ::read(second.Get(), events, sizeof events)) > 0;) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(length) / sizeof events[0]; ++i) {
      const input_event& event = events[i];
      // Lost events leave the second reader in doubt.
      if ((event.type == EV_SYN && event.code == SYN_DROPPED) ||
          (event.type == EV_KEY && !witness.Add(EventMicroseconds(event), event.code, event.value)))
        holds = false;
    }
  }
  // A key pressed for the system in the moment of the grab: its release
  // would reach the program alone, and the system would keep it down. Given
  // back at once, within microseconds of the grab; grabbed once it is up.
  if (!holds || witness.LeavesAKeyDown()) {
    Ungrab();
    return false;
  }
  return true;
}

bool InputKeyboard::KeysDown(uint8_t (&bits)[KeyState::ByteCount]) {
  if (::ioctl(fd_.Get(), EVIOCGKEY(sizeof bits), bits) >= 0) return true;
  for (uint8_t& byte : bits) byte = 0;
  return false;
}

bool InputKeyboard::Present() const {
  int version = 0;
  return ::ioctl(fd_.Get(), EVIOCGVERSION, &version) == 0 || errno != ENODEV;
}

void InputKeyboard::Ungrab() { libevdev_grab(device_, LIBEVDEV_UNGRAB); }

bool InputKeyboard::Read(EventBatch& batch) {
  // One read takes what the kernel has: a key's scan code, the key and its
  // report come together, and a full buffer is read again at once.
  for (;;) {
    const ssize_t length = ::read(fd_.Get(), batch.Events, sizeof batch.Events);
    if (length < 0 && errno == EINTR) continue;
    if (length <= 0) return false;
    batch.Count = static_cast<std::size_t>(length) / sizeof(input_event);
    batch.ReadAll = batch.Count < sizeof batch.Events / sizeof batch.Events[0];
    return batch.Count > 0;
  }
}

void InputKeyboard::ReadInto(BatchHandler& next) {
  EventBatch batch;
  while (Read(batch) && next.Hand(batch)) {
  }
}

void InputKeyboard::Revoke() { ::ioctl(fd_.Get(), EVIOCREVOKE, nullptr); }

bool InputKeyboard::Resync(const KeyState& noted, void (*changed)(void*, uint16_t, int32_t), void* context) {
  // libevdev asks the device for its keys as they are and tells the
  // difference from the keys as last seen as events of their own, so a key
  // let go meanwhile is released like any other.
  for (unsigned code = 0; code <= KEY_MAX; ++code) {
    const int down = noted.IsDown(code) ? 1 : 0;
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
    changed(context, event.code, event.value);
  }
  ::fcntl(fd_.Get(), F_SETFL, flags);
  return synced;
}
