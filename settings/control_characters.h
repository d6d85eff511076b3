#pragma once

#include <string>
#include <string_view>

// The text with every control character but the line end written as \xNN,
// so that text from a file cannot move a terminal's cursor or change its
// colours when it is shown.
std::string EscapeControlCharacters(std::string_view text);
