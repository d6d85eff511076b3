/*
 * Turns the inotify notices of one folder into callbacks. Start sets up the descriptor, and
 * ReadChanges then empties it without blocking.
 */
#include "device_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

bool DeviceWatch::Start(const std::string& folder) {
  fd_.Reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!fd_.Valid()) return false;
  return ::inotify_add_watch(fd_.Get(), folder.c_str(), IN_CREATE | IN_ATTRIB | IN_MOVED_TO) >= 0;
}

void DeviceWatch::ReadChanges(void (*changed)(void*, const char*), void (*lost)(void*), void* context) {
  // Notices are read in place, so the buffer needs their alignment.
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t length = ::read(fd_.Get(), buffer, sizeof buffer);
    // With nothing more waiting, the read fails with EAGAIN and ends the loop.
    if (length <= 0) return;
    for (ssize_t offset = 0; offset < length;) {
      const auto* notice = reinterpret_cast<const inotify_event*>(buffer + offset);
      // Notices vary in length: the name's padded size follows the fixed part.
      offset += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
      if ((notice->mask & IN_Q_OVERFLOW) != 0) {
        lost(context);
      } else if (notice->len > 0 && IsEventNodeName(notice->name)) {
        changed(context, notice->name);
      }
    }
  }
}

bool DeviceWatch::IsEventNodeName(const char* name) {
  // "event" alone is refused here; "event7" goes on to the digit check.
  if (std::strncmp(name, "event", 5) != 0 || name[5] == '\0') return false;
  for (const char* c = name + 5; *c != '\0'; ++c)
    if (*c < '0' || *c > '9') return false;
  return true;
}
