#pragma once

#include <string>

// What can be wrong with a settings file that the program reads without a
// word, or refuses one error box at a time.
enum class SettingsFindingKind {
  RefusedText,           // a text the program refuses: an error box, or a line on the terminal, and the end
  TextAfterValue,        // text after a value that the program does not read
  AskPlayer2NotNumber,   // "askplayer2" does not read as a number: player 2 is not asked
  AskPlayer2NotRead,     // "askplayer2" beside "players", which decides
  PlayersNotRead,        // "players" without "=": it is not read
  TableOfNoPlayer,       // a table of a player beyond those who play: never read
  BeyondLastSlot,        // an entry after the 32nd of its section: never read
  RepeatedKey,           // a key typed on an earlier line of the section: this line never counts
  RepeatedSection,       // a section of a name seen before: never read
  LineWithoutEquals,     // a line of a table without "=": takes no slot
  SectionEmptied,        // a first line with nothing before "=": the whole section reads empty
  TypedKeyNeverArrives,  // a typed key that is never reported as a key pressed
  KeyNeverSent,          // a key to send that the program has no key for
  ExtendedKeySent,       // a key sent without the extended mark
  SentKeyAlsoTyped,      // a key sent that one of the players also types
  SameKeySentByAnother,  // a key that an earlier player sends too
  PadKeyAlsoSendsKey,    // a key of a pad table that sends a key of its player's too: it does both at once
  PadOfEveryOtherKeyboard,  // the pad of the player who claims no keyboard: every keyboard not claimed works it
  GrabNotNumber,         // "grab" does not read as a number: keyboards are not kept to their players
  GrabTakesUsualKey,     // with grab, a table takes Control, Alt, Tab, Esc or C from its player's keyboard
  NothingSent,           // no entry of any table takes effect: the program runs and sends nothing
};

struct SettingsFinding {
  int Line;  // 1-based line of the file; 0 for the whole file
  SettingsFindingKind Kind;
  // For people to read. A refused text carries the message of the
  // program's error box, "Cant convert this number: " and the trimmed
  // text, with a long text cut as a line shows it (ShownText).
  std::string Message;
  // About a pad table: a check shows it beside the pad tables.
  bool AboutPads = false;
};
