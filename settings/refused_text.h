#pragma once

#include <string>

// What was wrong with a refused text.
enum class RefusalKind {
  NoNumber,      // a key code text that is no number
  NoPadControl,  // a pad table's value that names no pad control
};

// A text of a player's table, or of a pad table, that the program cannot
// read, with where it stands in the settings file.
struct RefusedText {
  std::string Section;  // "player1", "player2", "pad1" or "pad2"
  std::string Key;      // the entry's key, as read
  std::string Value;    // the entry's whole value, as read
  int Line;             // 1-based line of the entry
  std::string Text;     // what was refused, trimmed: the key, or the part of the value that is read
  RefusalKind Kind = RefusalKind::NoNumber;
};

// The message that tells a player about it: "Cant convert this number: "
// followed by the refused text, or "no pad control named " followed by it.
std::string RefusedTextMessage(const RefusedText& refused);
