#pragma once

#include "routing_settings.h"
#include "settings_file.h"
#include "settings_report.h"

// Reads the settings file once: "askplayer2" of section "settings" (true
// exactly when it reads as 1, no message ever) and both players' tables
// from sections "player1" and "player2", entry i of a section into slot i.
// Each key code text that is no number is reported with its place, in the
// order source before target, entries in file order, "player1" before
// "player2", and its side of the slot reads 0; reading goes on after every
// report, and the first asks for the end. A missing file, section or key
// reads as empty.
RoutingSettings LoadSettings(SettingsFile& file, SettingsReport& report);
