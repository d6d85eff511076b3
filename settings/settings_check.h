#pragma once

#include <string>
#include <vector>

#include "parsed_settings.h"
#include "settings_program.h"
#include "settings_review.h"

// The review as text for a terminal: how the players are asked, the table of
// each player who plays in slot order with key names and codes and whether
// each entry takes effect, then every finding with its line; for a program
// that reads them, "grab", then the pad table of each player who plays with
// control names, and the findings about them.
// `findings` is the review of `settings` for `program`.
std::string FormatSettingsCheck(const ParsedSettings& settings, const std::vector<SettingsFinding>& findings,
                                const SettingsProgram& program);
// Those without a program speak of the Windows program.
std::string FormatSettingsCheck(const std::string& fileBytes);
std::string FormatSettingsCheck(const std::string& fileBytes, const SettingsProgram& program);
