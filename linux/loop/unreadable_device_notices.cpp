/*
 * Turns failed opens into one line per device path: a path not yet told of is asked for its
 * reason, and its line is then written at once or queued until StartSaying.
 */
#include "unreadable_device_notices.h"

#include <algorithm>

bool UnreadableDeviceNotices::Told(const std::string& path) const {
  return std::find(told_.begin(), told_.end(), path) != told_.end();
}

void UnreadableDeviceNotices::FailedToOpen(const std::string& path) {
  if (Told(path)) return;
  const std::optional<std::string> problem = problemOf_(path);
  // A path without a problem is not remembered, so its next failure asks for the reason again.
  if (!problem) return;
  const std::string& reason = *problem;
  told_.push_back(path);
  std::string line = "keyforker: cannot read " + path + " (" + reason + "): its keys count for nobody";
  line += reason == "Permission denied" || reason == "Operation not permitted"
              ? " until it may be read (join the \"input\" group, or install 60-keyforker.rules)"
              : "";
  if (saying_) {
    errors_.WriteLine(line);
  } else {
    kept_.push_back(std::move(line));
  }
}

void UnreadableDeviceNotices::Readable(const std::string& path) {
  told_.erase(std::remove(told_.begin(), told_.end(), path), told_.end());
}

void UnreadableDeviceNotices::StartSaying() {
  saying_ = true;
  for (const std::string& line : kept_) errors_.WriteLine(line);
  // Emptied so that a second call would repeat none.
  kept_.clear();
}
