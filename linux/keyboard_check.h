#pragma once

struct libevdev;

// A device counts as a keyboard when it has keys, RETURN and every letter.
// Power buttons, mice, media keys and game pads have keys too, but none of
// these: without the rule each would be offered to a player as a keyboard.
bool CountsAsKeyboard(const libevdev* device);
