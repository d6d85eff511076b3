/*
 * Keeps an unordered array of holders, one per typed key and target, with the first count_ entries
 * in use. A target is down while an entry names it, so the releases ask IsDown only after
 * removing.
 */
#include "holder_list.h"

HolderList::PressResult HolderList::Press(uint32_t keyboard, uint16_t code, uint16_t target) {
  bool held = false;
  bool keyHolds = false;
  for (std::size_t i = 0; i < count_; ++i) {
    const Holder& h = holders_[i];
    if (h.Target != target) continue;
    held = true;
    if (h.Keyboard == keyboard && h.Code == code) keyHolds = true;
  }
  // Comes before the room check, so a repeat of a holding key gives AlreadyDown even when the list
  // is full.
  if (keyHolds) return PressResult::AlreadyDown;
  if (count_ == Capacity) return PressResult::NoRoom;
  holders_[count_++] = {keyboard, code, target};
  return held ? PressResult::AlreadyDown : PressResult::Pressed;
}

bool HolderList::Release(uint32_t keyboard, uint16_t code, uint16_t target) {
  for (std::size_t i = 0; i < count_; ++i) {
    const Holder& h = holders_[i];
    if (h.Keyboard == keyboard && h.Code == code && h.Target == target) {
      RemoveAt(i);
      return !IsDown(target);
    }
  }
  return false;
}

void HolderList::ReleaseKeyboard(uint32_t keyboard, void (*released)(void*, uint16_t), void* context) {
  std::size_t i = 0;
  while (i < count_) {
    if (holders_[i].Keyboard != keyboard) {
      ++i;
      continue;
    }
    const uint16_t target = holders_[i].Target;
    // i stays put, because the last holder now fills this slot and must be checked too.
    RemoveAt(i);
    // With two keys of this keyboard on one target, the first removal finds it still down and the
    // second reports it.
    if (released != nullptr && !IsDown(target)) released(context, target);
  }
}

void HolderList::ReleaseAll(void (*released)(void*, uint16_t), void* context) {
  while (count_ > 0) {
    const uint16_t target = holders_[count_ - 1].Target;
    RemoveAt(count_ - 1);
    if (released != nullptr && !IsDown(target)) released(context, target);
  }
}

bool HolderList::IsDown(uint16_t target) const {
  for (std::size_t i = 0; i < count_; ++i)
    if (holders_[i].Target == target) return true;
  return false;
}

void HolderList::RemoveAt(std::size_t index) {
  // Order among holders carries no meaning, so the last one fills the gap.
  holders_[index] = holders_[--count_];
  holders_[count_] = {};
}
