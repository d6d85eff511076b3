#pragma once

#include <string>
#include <string_view>

// Names in the settings file (sections, keys, pad controls) are compared
// without regard to the letter case of ASCII, as the profile functions
// compare them; every other byte is itself.
char FoldedLetter(char c);
std::string FoldedText(std::string_view text);
bool SameLetters(std::string_view a, std::string_view b);
