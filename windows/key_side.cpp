/*
 * Tells left from right by a different field for each key: a right Alt (18) with the E0 flag still
 * yields Left.
 */
#include "key_side.h"

namespace {

constexpr uint16_t VK_SHIFT_CODE = 16;
constexpr uint16_t VK_CONTROL_CODE = 17;

}  // namespace

KeySide SideOf(const RawKeyEvent& event) {
  switch (event.VirtualKey) {
    case VK_SHIFT_CODE:
      return event.MakeCode == RightShiftMakeCode ? KeySide::Right : KeySide::Left;
    case VK_CONTROL_CODE:
      return (event.Flags & RawKeyE0Flag) != 0 ? KeySide::Right : KeySide::Left;
    default:
      return KeySide::Left;
  }
}
