#pragma once

struct libevdev;

// A device counts as a keyboard when it has keys, RETURN and every letter.
// Power buttons, mice, media keys and game pads have keys too, but none of
// these: without the rule each would be offered to a player as a keyboard.
// The keyboard of any copy of this program never counts: another user's copy
// reading this one's output, and this one reading back, would feed each
// other without end. The program knows its own keyboard by its device too.
bool CountsAsKeyboard(const libevdev* device);
