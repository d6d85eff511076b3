#pragma once

#include <string>
#include <vector>

#include "settings_program.h"

// What can be wrong with a settings file that the program reads without a
// word, or refuses one error box at a time.
enum class SettingsFindingKind {
  RefusedText,           // a key code text the program refuses with an error box
  TextAfterValue,        // text after a value that the program does not read
  AskPlayer2NotNumber,   // "askplayer2" does not read as a number: player 2 is not asked
  BeyondLastSlot,        // an entry after the 32nd of its section: never read
  RepeatedKey,           // a key typed on an earlier line of the section: this line never counts
  RepeatedSection,       // a section of a name seen before: never read
  LineWithoutEquals,     // a line of a player section without "=": takes no slot
  SectionEmptied,        // a first line with nothing before "=": the whole section reads empty
  TypedKeyNeverArrives,  // a typed key that is never reported as a key pressed
  KeyNeverSent,          // a key to send that the program has no key for
  ExtendedKeySent,       // a key sent without the extended mark
  SentKeyAlsoTyped,      // a key sent that one of the players also types
  SameKeySentByBoth,     // both players send the same key
};

struct SettingsFinding {
  int Line;  // 1-based line of the file; 0 for the whole file
  SettingsFindingKind Kind;
  // For people to read. A refused text carries the exact message of the
  // program's error box: "Cant convert this number: " and the trimmed text.
  std::string Message;
};

// Every finding in the file, in file order (findings about the file as a
// whole first). The file is seen exactly as the program reads it; a missing
// file is an empty text.
// Both speak of the Windows program unless told of another.
std::vector<SettingsFinding> ReviewSettings(const std::string& fileBytes);
std::vector<SettingsFinding> ReviewSettings(const std::string& fileBytes, const SettingsProgram& program);

// Whether the program would show an error box and end on start with this
// file: a finding of kind RefusedText among them.
bool SettingsWouldBeRefused(const std::vector<SettingsFinding>& findings);

// The review as text for a terminal: askplayer2, each player's table in slot
// order with key names and codes and whether each entry takes effect, then
// every finding with its line.
std::string FormatSettingsCheck(const std::string& fileBytes);
std::string FormatSettingsCheck(const std::string& fileBytes, const SettingsProgram& program);
