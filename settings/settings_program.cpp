/*
 * Supplies the Windows answers to the questions a settings review asks about a program: codes pass
 * as given, and pads, grab and escaping are off.
 */
#include "settings_program.h"

#include "key_caveats.h"

namespace {

// Windows reads and sends every code it is given.
bool ReadAsGiven(uint16_t) { return true; }
const char* SentAsGiven(uint16_t) { return nullptr; }

}  // namespace

const SettingsProgram& WindowsSettingsProgram() {
  // The initializers are matched to the struct's fields by position.
  static const SettingsProgram Windows{
      WhyTypedKeyNeverArrives,
      ReadAsGiven,
      SentAsGiven,
      PlainTwinOfExtendedKey,
      "the program shows an error box and ends",
      "Keyforker would show an error box for each refused text and end.",
      false,
      false,
      false,
  };
  return Windows;
}
