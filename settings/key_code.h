#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Turns a key code text of the settings file into a virtual-key code: the
// low 16 bits of the number it holds. Blanks and control characters around
// the text are ignored. No value for a text that is no number.
std::optional<uint16_t> ParseKeyCode(std::string_view text);

// The text that ParseKeyCode reads, and that a report of it shows: `text` without
// the blanks and control characters around it.
std::string_view TrimKeyCodeText(std::string_view text);

// What ParseKeyCode never reads of `text`: the characters past the 16th
// after a "0x" prefix, blanks around them dropped; empty for any other text.
std::string_view UnreadKeyCodeText(std::string_view text);
