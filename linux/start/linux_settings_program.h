#pragma once

#include "settings_program.h"

// The Linux program keyforker, for its start and its --check: it reads and
// sends only the keys of its key table, sends each as itself, reads the pad
// tables, and refuses a file with a text that is no number in lines on the
// terminal.
const SettingsProgram& LinuxSettingsProgram();
