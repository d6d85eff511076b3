#pragma once

#include <string>

// What was wrong with a refused text.
enum class RefusalKind {
  NoNumber,      // a key code text that is no number
  NoPadControl,  // a pad table's value that names no pad control
  NoPlayerCount, // "players" that is no number from 2 to 8
};

// A text of a player's table, of a pad table, or of "players" that the
// program cannot read, with where it stands in the settings file.
struct RefusedText {
  std::string Section;  // "settings", "player1" to "player8", or "pad1" to "pad8"
  std::string Key;      // the entry's key, as read
  std::string Value;    // the entry's whole value, as read
  int Line;             // 1-based line of the entry
  std::string Text;     // what was refused, trimmed: the key, or the part of the value that is read
  RefusalKind Kind = RefusalKind::NoNumber;
};

// What is wrong, for a line that names the entry before it: "Cant convert
// this number: " followed by the refused text, "no pad control named "
// followed by it, or "players are 2 to 8".
std::string RefusalReason(const RefusedText& refused);

// The message that tells a player about it on its own, in an error box:
// the reason, after "players=N: " for "players", whose reason names no
// text of the file.
std::string RefusedTextMessage(const RefusedText& refused);

// The same with each text from the file as a line shows it (ShownText),
// for a finding or a line on a terminal; the error box shows the texts
// whole.
RefusedText ShownRefusal(RefusedText refused);
