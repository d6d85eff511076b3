#pragma once

#include <string>
#include <vector>

#include "parsed_settings.h"
#include "settings_finding.h"
#include "settings_program.h"

// Every finding in the file, in file order (findings about the file as a
// whole first), about every table that the program reads: the same faults
// are found in each. The file is seen exactly as the program reads it; a
// missing file is an empty text.
// Those without a program speak of the Windows program.
std::vector<SettingsFinding> ReviewSettings(const ParsedSettings& settings, const SettingsProgram& program);
std::vector<SettingsFinding> ReviewSettings(const std::string& fileBytes);
std::vector<SettingsFinding> ReviewSettings(const std::string& fileBytes, const SettingsProgram& program);

// What a file in which no entry takes effect means, as the review and the
// Linux program at its start say it.
constexpr const char* NothingSentProblem = "no entry of any player's table takes effect: no key will be sent";

// Whether the program would refuse a text and end on start with this file:
// a finding of kind RefusedText among them.
bool SettingsWouldBeRefused(const std::vector<SettingsFinding>& findings);
