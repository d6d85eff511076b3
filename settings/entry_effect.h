#pragma once

#include "pad_entries.h"
#include "parsed_settings.h"
#include "settings_entries.h"
#include "settings_program.h"

// What an entry does once the program runs, for the program that reads it.

// The router finds the typed key in the table and takes it: it sends the
// entry's key, and on a keyboard taken for the program alone the typed key
// goes out as nothing else. A key sent of 0 takes nothing.
bool KeyEntryTakesKey(const SettingsEntry& entry, const SettingsProgram& program);

// The typed key works the entry's pad control; on a taken keyboard it goes
// out as nothing else.
bool PadEntryTakesKey(const PadEntry& entry, const SettingsProgram& program);

// Some entry of the tables of the players who play makes the program send
// a key or work a pad: a typed key that arrives, and a key sent that the
// program can send. Without one the program runs and sends nothing.
bool AnyEntryTakesEffect(const ParsedSettings& settings, const SettingsProgram& program);
