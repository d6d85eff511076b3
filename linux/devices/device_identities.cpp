/*
 * Gives out keyboard ids, and gives an old one again when a remembered keyboard matches the new
 * one. For that, RememberGone has to run before the returning device's Admit; Forget alone only
 * lets the node be opened again.
 */
#include "device_identities.h"

#include <algorithm>

bool DeviceIdentities::ShouldOpen(dev_t node) const { return node != own_ && !IsOpen(node); }

bool DeviceIdentities::IsOpen(dev_t node) const { return std::find(open_.begin(), open_.end(), node) != open_.end(); }

uint32_t DeviceIdentities::Admit(dev_t node, const KeyboardIdentity& identity, bool& back) {
  open_.push_back(node);
  for (auto gone = gone_.begin(); gone != gone_.end(); ++gone) {
    if (!IsSameKeyboard(gone->Identity, identity)) continue;
    const uint32_t id = gone->Id;
    // The entry goes, so that a second keyboard just like it gets an id of its own.
    gone_.erase(gone);
    back = true;
    return id;
  }
  back = false;
  return ++lastId_;
}

void DeviceIdentities::RememberGone(uint32_t id, KeyboardIdentity identity) {
  gone_.push_back({id, std::move(identity)});
}

void DeviceIdentities::Forget(dev_t node) { open_.erase(std::remove(open_.begin(), open_.end(), node), open_.end()); }

bool IsSameKeyboard(const KeyboardIdentity& gone, const KeyboardIdentity& come) {
  if (gone.Bus != come.Bus || gone.Vendor != come.Vendor || gone.Product != come.Product ||
      gone.Version != come.Version || gone.Name != come.Name)
    return false;
  // A unique id on one side only is no match, even at the same place.
  if (!gone.Uniq.empty() || !come.Uniq.empty()) return gone.Uniq == come.Uniq;
  return !gone.Phys.empty() && gone.Phys == come.Phys;
}
