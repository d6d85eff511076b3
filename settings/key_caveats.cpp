#include "key_caveats.h"

const char* WhyTypedKeyNeverArrives(uint16_t code) {
  switch (code) {
    case 0:
      return "0 stands for no key";
    // The mouse buttons share the code space of the keys, but the program
    // listens to keyboards only.
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
      return "it is a mouse button, and only keyboards are read";
    // Raw input reports both keys of a pair under the common code, whichever
    // side was pressed.
    case 160:
    case 161:
      return "Windows reports either Shift key as Shift (16)";
    case 162:
    case 163:
      return "Windows reports either Control key as Control (17)";
    case 164:
    case 165:
      return "Windows reports either Alt key as Alt (18)";
    // VK_PACKET carries characters that programs inject; no keyboard has it.
    case 0xE7:
      return "it carries characters sent by programs, never a key of a keyboard";
    default:
      break;
  }
  // Key codes are one byte, and 255 is what Windows gives keys it has no code
  // for, several different keys at once.
  if (code >= 255) return "no key of a keyboard has this code";
  return nullptr;
}

uint16_t PlainTwinOfExtendedKey(uint16_t code) {
  // The keys of docs/key-codes.md that need the extended mark: without it,
  // their scan code is that of a keypad key (or, for the right-hand Control
  // and Alt, of the left-hand one).
  switch (code) {
    case 37: return 100;   // Left arrow: Keypad 4
    case 38: return 104;   // Up arrow: Keypad 8
    case 39: return 102;   // Right arrow: Keypad 6
    case 40: return 98;    // Down arrow: Keypad 2
    case 45: return 96;    // Insert: Keypad 0
    case 46: return 110;   // Delete: Keypad .
    case 36: return 103;   // Home: Keypad 7
    case 35: return 97;    // End: Keypad 1
    case 33: return 105;   // Page Up: Keypad 9
    case 34: return 99;    // Page Down: Keypad 3
    case 163: return 162;  // Right Control: Left Control
    case 165: return 164;  // Right Alt: Left Alt
    case 111: return 191;  // Keypad /: / (slash)
    default: return 0;
  }
}
