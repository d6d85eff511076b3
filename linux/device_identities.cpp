/*
 * Checks device numbers against a list of open ones and counts up ids; forgetting a number never
 * lowers the counter.
 */
#include "device_identities.h"

#include <algorithm>

bool DeviceIdentities::ShouldOpen(dev_t node) const {
  return node != own_ && std::find(open_.begin(), open_.end(), node) == open_.end();
}

uint32_t DeviceIdentities::Admit(dev_t node) {
  open_.push_back(node);
  return ++lastId_;
}

void DeviceIdentities::Forget(dev_t node) { open_.erase(std::remove(open_.begin(), open_.end(), node), open_.end()); }
