/*
 * Describes the Linux program's keys, texts and flags as one SettingsProgram, which callers reach
 * through a single shared object. Its callbacks answer from the evdev key table, and the two Why
 * functions return nullptr for a usable key and a reason otherwise.
 */
#include "linux_settings_program.h"

#include "evdev_keys.h"

namespace {

bool ReadsTypedKey(uint16_t code) {
  // A SentOnly row is passed over without ending the search, so another row with the same code can
  // still match.
  for (const EvdevKey& row : EvdevKeys())
    if (row.VirtualKey == code && row.Use != KeyUse::SentOnly) return true;
  return false;
}

const char* WhyTypedKeyNeverArrives(uint16_t code) {
  if (code == 0) return "0 stands for no key";
  if (ReadsTypedKey(code)) return nullptr;
  switch (code) {
    case 0xA0:
    case 0xA1:
      return "the Linux program reads either Shift key as Shift (16)";
    case 0xA2:
    case 0xA3:
      return "the Linux program reads either Control key as Control (17)";
    case 0xA4:
    case 0xA5:
      return "the Linux program reads either Alt key as Alt (18)";
    default:
      return "the Linux program reads no key as this code (docs/key-codes.md lists the keys it reads)";
  }
}

const char* WhyKeyIsNeverSent(uint16_t code) {
  if (SentEvdevKey(code) != nullptr) return nullptr;
  return "the Linux program has no key for this code (docs/key-codes.md lists the keys it sends)";
}

// uinput sends each key as itself: an arrow is never taken for a keypad key.
uint16_t NoTwin(uint16_t) { return 0; }

}  // namespace

const SettingsProgram& LinuxSettingsProgram() {
  // Values are matched to members by position, so their order must follow the declaration of
  // SettingsProgram.
  static const SettingsProgram Linux{
      WhyTypedKeyNeverArrives,
      ReadsTypedKey,
      WhyKeyIsNeverSent,
      NoTwin,
      "the program prints the text with its place and ends before opening any device",
      "keyforker would print each refused text with its place and end before opening any device.",
      true,
      true,
      true,
  };
  return Linux;
}
