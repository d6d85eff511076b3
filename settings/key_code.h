#pragma once

#include <cstdint>
#include <string_view>

#include "settings_report.h"

// Turns a key code text of the settings file into a virtual-key code: the
// low 16 bits of the number it holds. Blanks and control characters around
// the text are ignored. A text that is no number is reported once, followed
// by a request to end the program, and yields 0; the caller goes on.
uint16_t ParseKeyCode(std::string_view text, SettingsReport& report);

// The text that ParseKeyCode reads and shows in its report: `text` without
// the blanks and control characters around it.
std::string_view TrimKeyCodeText(std::string_view text);

// What ParseKeyCode never reads of `text`: the characters past the 16th
// after a "0x" prefix, blanks around them dropped; empty for any other text.
std::string_view UnreadKeyCodeText(std::string_view text);
