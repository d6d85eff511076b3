/*
 * Keeps an unsorted list of device, source and target triples and tells the caller when a target
 * key goes down or comes up. Press adds a triple; the releasing methods drop triples first and
 * then ask IsDown whether another one still holds the target. The first count_ entries are in use,
 * and no triple stands among them twice.
 */
#include "target_holders.h"

TargetHolders::PressResult TargetHolders::Press(uint32_t device, uint16_t source, uint16_t target) {
  bool held = false;
  bool sourceHolds = false;
  for (std::size_t i = 0; i < count_; ++i) {
    const Holder& h = holders_[i];
    if (h.Target != target) continue;
    held = true;
    if (h.Device == device && h.Source == source) sourceHolds = true;
  }
  // Tested before the room, so the repeat of a key that already holds is AlreadyDown even when the
  // list is full.
  if (sourceHolds) return PressResult::AlreadyDown;
  if (count_ == Capacity) return PressResult::NoRoom;
  holders_[count_++] = {device, source, target};
  return held ? PressResult::AlreadyDown : PressResult::Pressed;
}

bool TargetHolders::Release(uint32_t device, uint16_t source, uint16_t target) {
  for (std::size_t i = 0; i < count_; ++i) {
    const Holder& h = holders_[i];
    if (h.Device == device && h.Source == source && h.Target == target) {
      RemoveAt(i);
      return !IsDown(target);
    }
  }
  return false;
}

void TargetHolders::ReleaseDevice(uint32_t device, void (*released)(void*, uint16_t), void* context) {
  std::size_t i = 0;
  while (i < count_) {
    if (holders_[i].Device != device) {
      ++i;
      continue;
    }
    const uint16_t target = holders_[i].Target;
    // The index stays where it is: the last holder has moved into this slot and must be examined
    // too.
    RemoveAt(i);
    if (!IsDown(target)) released(context, target);
  }
}

void TargetHolders::ReleaseAll(void (*released)(void*, uint16_t), void* context) {
  while (count_ > 0) {
    const uint16_t target = holders_[count_ - 1].Target;
    --count_;
    if (!IsDown(target)) released(context, target);
  }
}

bool TargetHolders::IsDown(uint16_t target) const {
  for (std::size_t i = 0; i < count_; ++i)
    if (holders_[i].Target == target) return true;
  return false;
}

void TargetHolders::RemoveAt(std::size_t index) {
  // Order among holders carries no meaning, so the last one fills the gap.
  holders_[index] = holders_[--count_];
  holders_[count_] = {};
}
