#pragma once

#include <string>
#include <string_view>

// The settings file's path for a program file: its extension replaced by
// ".ini". The extension starts at the last character of the path that is a
// dot, a backslash or a colon, if that character is a dot; otherwise ".ini"
// is appended to the whole path. `isLeadByte` tells the first bytes of
// double-byte characters of the ANSI code page: the byte after one is part
// of the same character and never counts as a dot, backslash or colon.
// nullptr stands for a code page without double-byte characters.
std::string SettingsPathFor(std::string_view programPath, bool (*isLeadByte)(unsigned char));
