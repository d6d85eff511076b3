#pragma once

#include <sys/types.h>

#include <cstdint>
#include <vector>

// Which device nodes are open as keyboards, and the id of each. A device is
// known by its device number, so that a node reached by another name, or a
// second notice of the same node, is not opened twice, and the program's own
// keyboard is never read back: what it sends would come round again.
class DeviceIdentities {
 public:
  explicit DeviceIdentities(dev_t own) : own_(own) {}

  bool ShouldOpen(dev_t node) const;
  // The id of a node just opened: 1, 2, 3 and on, never given twice in a
  // run, so that a keyboard plugged in again is a new keyboard.
  uint32_t Admit(dev_t node);
  void Forget(dev_t node);

 private:
  dev_t own_;
  std::vector<dev_t> open_;
  uint32_t lastId_ = 0;
};
