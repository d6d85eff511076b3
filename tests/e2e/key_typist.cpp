/*
 * Feeds single key presses and releases into the system's input stream, either by virtual key with
 * a looked-up scan code or with the scan code and extended mark the caller gives.
 */
#include "key_typist.h"

#include <windows.h>

namespace {

INPUT KeyInput(uint16_t vk, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  input.ki.dwExtraInfo = 0;
  return input;
}

}  // namespace

void TypeKeyEvent(uint16_t vk, bool down) {
  INPUT input = KeyInput(vk, down);
  SendInput(1, &input, sizeof input);
}

void TypeKeys(std::initializer_list<TypedKey> keys) {
  for (const TypedKey& key : keys) TypeKeyEvent(key.Vk, key.Down);
}

void TypeKey(uint16_t vk) { TypeKeys({{vk, true}, {vk, false}}); }

void TypePhysicalKeyEvent(const PhysicalKey& key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key.Vk;
  input.ki.wScan = key.Scan;
  // Both Control keys can share scan code 0x1D; the extended flag then marks the right one.
  input.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (key.Extended ? KEYEVENTF_EXTENDEDKEY : 0);
  SendInput(1, &input, sizeof input);
}
