#pragma once

#include <string>

// The Linux program's own part of a settings check: "grab", both pad tables
// in slot order with key names and control names and whether each entry
// takes effect, then every finding about them with its line. The file is
// seen as the Linux program reads it; a missing file is an empty text.
std::string FormatPadCheck(const std::string& fileBytes);

// Whether the Linux program would refuse a text of a pad table and end.
bool PadSettingsWouldBeRefused(const std::string& fileBytes);
