#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How much of a text from the settings file a line shows before it cuts
// the text: every text the programs read as meant fits (a key code is at
// most "0x" and 16 digits, a pad control at most 10 characters), with room
// for the start of a comment after it; a line on an 80-column terminal or
// in the Linux window that names two such texts stays a few rows high. A
// control character counts as the four of its \xNN, as a terminal shows it.
constexpr std::size_t ShownTextWidth = 32;

// A text from the settings file as a finding or a terminal line shows it:
// whole, or its start, "..." and how long it was, as in
// "aaaa... (10,000 characters, cut)". Characters are counted as UTF-8 has
// them, and a cut never splits one; a byte that is no part of a UTF-8
// character (text of a Windows code page, say) counts as one.
std::string ShownText(std::string_view text);

// The same in double quotes, with the note after them:
// "\"aaaa...\" (10,000 characters, cut)".
std::string QuotedShownText(std::string_view text);
