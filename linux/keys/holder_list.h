#pragma once

#include <cstddef>
#include <cstdint>

// Which typed keys hold each target down: a key of the program's keyboard,
// or a control of a player's pad. The kernel keeps one state per key and
// device: a second press of a key that is down is dropped, and one release
// lets it go. When two typed keys share a target (two keys of a table, or
// keys of two players), the target must stay down until the last of them
// is let go. A typed key is the pair of keyboard and evdev code, so that the
// auto-repeat of one key is not a second holder. Fixed room: this runs for
// every key event.
class HolderList {
 public:
  // Room for more keys than players can hold at once; a press beyond it is
  // not taken, so that no target can stay down without a holder.
  static constexpr std::size_t Capacity = 256;

  enum class PressResult : uint8_t {
    Pressed,      // the target was up: it goes down now
    AlreadyDown,  // the target was down already (this or another key holds it)
    NoRoom,       // not taken; nothing is to be sent
  };

  PressResult Press(uint32_t keyboard, uint16_t code, uint16_t target);

  // True when this key held the target and was its last holder: the target
  // goes up now. A key that holds nothing changes nothing.
  bool Release(uint32_t keyboard, uint16_t code, uint16_t target);

  // Drops every holder on `keyboard`; calls `released(context, target)`,
  // when given, for each target that has no holder left, once per target.
  void ReleaseKeyboard(uint32_t keyboard, void (*released)(void* context, uint16_t target) = nullptr,
                       void* context = nullptr);

  // Drops every holder; calls `released`, when given, once for every target
  // that was down.
  void ReleaseAll(void (*released)(void* context, uint16_t target) = nullptr, void* context = nullptr);

  bool IsDown(uint16_t target) const;

 private:
  struct Holder {
    uint32_t Keyboard;
    uint16_t Code;
    uint16_t Target;
  };
  void RemoveAt(std::size_t index);

  Holder holders_[Capacity] = {};
  std::size_t count_ = 0;
};
