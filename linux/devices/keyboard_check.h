#pragma once

#include <string>

struct libevdev;

// A device counts as a keyboard when it has keys, RETURN and every letter.
// Power buttons, mice, media keys and game pads have keys too, but none of
// these: without the rule each would be offered to a player as a keyboard.
// The keyboard of any copy of this program never counts: another user's copy
// reading this one's output, and this one reading back, would feed each
// other without end. The program knows its own keyboard by its device too.
bool CountsAsKeyboard(const libevdev* device);

// What a keyboard has besides its keys, as a line to the players says it:
// "moves a pointer" (a touchpad, a pointing stick), "has a wheel", "has a
// dial" (a volume knob), "has a wheel and a dial", "has other controls";
// "" for keys alone. Grabbing such a keyboard for the program alone would take
// those from the system too.
std::string ControlsBesideKeys(const libevdev* device);
