#include "input_keyboard.h"

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <sys/stat.h>

#include <cerrno>

#include "keyboard_check.h"
#include "keyboard_routing.h"

InputKeyboard::~InputKeyboard() { libevdev_free(device_); }

InputKeyboard::OpenResult InputKeyboard::Open(const std::string& path, bool (*shouldOpen)(void*, dev_t),
                                              void* context, std::unique_ptr<InputKeyboard>& keyboard) {
  // Asked before opening, so that the program never opens its own keyboard.
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0 || !S_ISCHR(before.st_mode)) return OpenResult::Failed;
  if (!shouldOpen(context, before.st_rdev)) return OpenResult::NotWanted;

  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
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

bool InputKeyboard::ReadEvents(KeyboardRouting& routing) {
  unsigned flags = LIBEVDEV_READ_FLAG_NORMAL;
  for (;;) {
    input_event event;
    const int status = libevdev_next_event(device_, flags, &event);
    if (status == -EAGAIN) {
      // The end of a resync is the end of what it had to tell; normal events
      // may follow.
      if (flags == LIBEVDEV_READ_FLAG_NORMAL) return true;
      flags = LIBEVDEV_READ_FLAG_NORMAL;
      continue;
    }
    if (status == LIBEVDEV_READ_STATUS_SYNC) {
      // Events were lost: libevdev now tells the difference between the
      // keys as last seen and as they are, as events of their own, so a key
      // let go meanwhile is released like any other.
      flags = LIBEVDEV_READ_FLAG_SYNC;
      if (event.type == EV_KEY) routing.OnKeyEvent(id_, event.code, event.value);
      continue;
    }
    if (status != LIBEVDEV_READ_STATUS_SUCCESS) return false;
    if (event.type == EV_KEY) routing.OnKeyEvent(id_, event.code, event.value);
  }
}
