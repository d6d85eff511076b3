#include "injected_key_sink.h"

#include "injection_signature.h"

namespace {

constexpr uint16_t VK_RSHIFT_CODE = 0xA1;

void Inject(KeyWriter& writer, uint16_t key, uint32_t flags) {
  // The scan code is asked for the whole 16-bit code right before the event
  // that carries it; only the low bytes travel.
  const uint32_t scan = writer.MapVirtualKeyA(key, MAPVK_VK_TO_VSC_CODE);
  writer.keybd_event(static_cast<uint8_t>(key & 0xFF), static_cast<uint8_t>(scan & 0xFF), flags,
                     InjectedKeySignature);
}

// Lets go of the Shift or Control that the player holds. The extended flag
// names the right one of a pair: set on a left Control, it would release the
// right Control and leave the held key down. The right Shift is named three
// ways at once, by its own code, by its own scan code (which that code maps
// to) and by the extended flag, because Windows and Wine tell the right Shift
// by different ones: Wine by the flag alone, whatever the code.
void ReleaseHeldModifier(KeyWriter& writer, uint16_t key, KeySide side) {
  if (side == KeySide::Left) {
    Inject(writer, key, KEYEVENTF_KEYUP_FLAG);
  } else if (key == VK_CONTROL_CODE) {
    Inject(writer, key, KEYEVENTF_EXTENDEDKEY_FLAG | KEYEVENTF_KEYUP_FLAG);
  } else {
    Inject(writer, VK_RSHIFT_CODE, KEYEVENTF_EXTENDEDKEY_FLAG | KEYEVENTF_KEYUP_FLAG);
  }
}

}  // namespace

// Every player's keys go out the same way: the system has one keyboard state.
void InjectedKeySink::SendTarget(const KeyEvent& typed, uint16_t target) {
  const uint16_t key = typed.VirtualKey;
  if (typed.Pressed && (key == VK_SHIFT_CODE || key == VK_CONTROL_CODE)) {
    // A held modifier would change the meaning of the target key in the
    // receiving program, so the physical one is released first.
    ReleaseHeldModifier(writer_, key, typed.Side);
  }
  Inject(writer_, target, typed.Pressed ? 0 : KEYEVENTF_KEYUP_FLAG);
}
