#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>


// What the kernel tells of a keyboard that stays the same when it is
// unplugged and plugged in again, or sleeps and wakes: its ids, its name,
// the place it is plugged into (phys) and, where the device has one, its own
// serial or address (uniq). Never its event node: another keyboard may have
// that one when it comes back.
struct KeyboardIdentity {
  uint16_t Bus = 0;
  uint16_t Vendor = 0;
  uint16_t Product = 0;
  uint16_t Version = 0;
  std::string Phys;
  std::string Uniq;
  std::string Name;
};

// Whether `come` is the keyboard `gone` back again: the same ids and name,
// and the same unique id where either has one (wireless keyboards on one receiver
// share the place they are plugged into), else the same place. A keyboard
// that tells neither is never taken for another.
bool IsSameKeyboard(const KeyboardIdentity& gone, const KeyboardIdentity& come);

// Which device nodes are open as keyboards, and the id of each. A device is
// known by its device number, so that a node reached by another name, or a
// second notice of the same node, is not opened twice, and the program's own
// keyboard is never read back: what it sends would come round again.
class DeviceIdentities {
 public:
  explicit DeviceIdentities(dev_t own) : own_(own) {}

  bool ShouldOpen(dev_t node) const;
  bool IsOpen(dev_t node) const;
  // The id of a node just opened: 1, 2, 3 and on, never given twice in a
  // run, so that a keyboard plugged in again is a new keyboard; but for a
  // keyboard remembered as gone, which gets its old id back (`back` says
  // so).
  uint32_t Admit(dev_t node, const KeyboardIdentity& identity, bool& back);
  void Forget(dev_t node);
  // A player's keyboard went away: should it come back, it is the same.
  void RememberGone(uint32_t id, KeyboardIdentity identity);

 private:
  struct Gone {
    uint32_t Id;
    KeyboardIdentity Identity;
  };

  dev_t own_;
  std::vector<dev_t> open_;
  std::vector<Gone> gone_;
  uint32_t lastId_ = 0;
};
