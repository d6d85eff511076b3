#pragma once

#include "routing_state.h"
#include "settings_file.h"
#include "settings_report.h"

// Reads the settings file once: sets `state.AskPlayer2` from "askplayer2"
// of section "settings" (true exactly when it reads as 1, no message ever)
// and fills both players' key tables from sections "player1" and "player2",
// entry i of a section into slot i. Expects tables cleared beforehand. Each
// key code text that is no number is reported, in the order source before
// target, entries in file order, "player1" before "player2"; reading goes
// on after every report. A missing file, section or key reads as empty.
void LoadSettings(SettingsFile& file, RoutingState& state, SettingsReport& report);
