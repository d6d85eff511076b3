#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "settings_document.h"
#include "settings_review.h"

// The texts the editor window shows, made apart from the window so that
// they can be checked without one.

// One entry of a player's list, numbered from 1 in slot order: "3. W (87,
// 0x57) -> Keypad 8 (104, 0x68)", with the reason when it does not take
// effect. A refused entry shows its texts as written.
std::string EntryLine(const SettingsEntry& entry, std::size_t index);

// One finding: "Line 12: " and its message; a finding about the whole file
// has no line.
std::string FindingLine(const SettingsFinding& finding);

// The key-code finder's line for the last key pressed: as it arrives as a
// key typed and, where that differs, as it would be sent.
std::string LastKeyLine(uint16_t typed, uint16_t toSend);
