#pragma once

#include <string>

// A key code text of a player's table that is no number, with where it
// stands in the settings file.
struct RefusedText {
  std::string Section;  // "player1" or "player2"
  std::string Key;      // the entry's key, as read
  std::string Value;    // the entry's whole value, as read
  int Line;             // 1-based line of the entry
  std::string Text;     // what was refused, trimmed: the key, or the part of the value that is read
};

// The message that tells a player about it: "Cant convert this number: "
// followed by the refused text.
std::string RefusedTextMessage(const RefusedText& refused);
