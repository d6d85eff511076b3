/*
 * Decides whether two identity records name one keyboard.
 */
#include "keyboard_identity.h"

bool IsSameKeyboard(const KeyboardIdentity& gone, const KeyboardIdentity& come) {
  if (gone.Bus != come.Bus || gone.Vendor != come.Vendor || gone.Product != come.Product ||
      gone.Version != come.Version)
    return false;
  // A unique id on one side only fails here, without trying the place.
  if (!gone.Uniq.empty() || !come.Uniq.empty()) return gone.Uniq == come.Uniq;
  return !gone.Phys.empty() && gone.Phys == come.Phys;
}
