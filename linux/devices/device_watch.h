#pragma once

#include <string>

#include "unique_fd.h"

// Tells which event nodes of a folder are new or have changed their
// permissions. Under udev a new node may be readable only a moment after
// it appears: the change of its permissions is a second chance to open it,
// with no polling.
class DeviceWatch {
 public:
  // False when the folder cannot be watched.
  bool Start(const std::string& folder);
  int Fd() const { return fd_.Get(); }

  // Calls `changed(context, name)` for each event node named in the notices
  // waiting now, and `lost(context)` when the kernel dropped notices (then
  // the folder is to be read again).
  void ReadChanges(void (*changed)(void* context, const char* name), void (*lost)(void* context), void* context);

  // Whether a name in the folder is an event node ("event" and digits).
  static bool IsEventNodeName(const char* name);

 private:
  UniqueFd fd_;
};
