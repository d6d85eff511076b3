#pragma once

#include <string_view>

// The blanks of the profile functions, dropped around a line, around a
// section name and on both sides of the first "=": tab, LF, VT, FF, CR, ^Z
// and space. ^Z is among them because files copied from old media carry it
// as an end-of-file mark.
bool IsIniBlank(char c);
std::string_view TrimIniBlanks(std::string_view text);
