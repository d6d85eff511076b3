#pragma once

#include <string>

#include "prompt_labels.h"

// The text of a label as the Windows program's window shows it; the
// terminal writes the same lines. text2b asks for player 2 here.
const char* PromptTextOf(PromptLabel label);

// text2b when it asks for `player`.
std::string AskedPlayerText(Player player);
