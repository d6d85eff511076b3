#pragma once

#include <cstddef>
#include <cstdint>

// Which source keys hold each target key down on the program's keyboard.
// The kernel keeps one state per key and device: a second press of a key
// that is down is dropped, and one release lets it go. When two source keys
// share a target (two keys of a table, or both players' keys), the target
// must stay down until the last of them is let go. A source key is the pair
// of keyboard and evdev code, so that the auto-repeat of one key is not a
// second holder. Fixed room: this runs for every key event.
class TargetHolders {
 public:
  // Room for more keys than players can hold at once; a press beyond it is
  // not taken, so that no key can stay down without a holder.
  static constexpr std::size_t Capacity = 256;

  enum class PressResult : uint8_t {
    Pressed,      // the target was up: it goes down now
    AlreadyDown,  // the target was down already (this or another source holds it)
    NoRoom,       // not taken; nothing is to be sent
  };

  PressResult Press(uint32_t device, uint16_t source, uint16_t target);

  // True when this source held the target and was its last holder: the
  // target goes up now. A source that holds nothing changes nothing.
  bool Release(uint32_t device, uint16_t source, uint16_t target);

  // Drops every holder on `device`; calls `released(context, target)` for
  // each target that has no holder left, once per target.
  void ReleaseDevice(uint32_t device, void (*released)(void* context, uint16_t target), void* context);

  // Drops every holder; calls `released` once for every target that was down.
  void ReleaseAll(void (*released)(void* context, uint16_t target), void* context);

  bool IsDown(uint16_t target) const;

 private:
  struct Holder {
    uint32_t Device;
    uint16_t Source;
    uint16_t Target;
  };
  void RemoveAt(std::size_t index);

  Holder holders_[Capacity] = {};
  std::size_t count_ = 0;
};
