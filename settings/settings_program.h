#pragma once

#include <cstdint>

// What the program that reads the settings does where the Windows program
// and the Linux program differ, so that a review speaks of the program the
// player runs: which keys it reads and sends, what it does with a refused
// text, and whether it reads the pad tables and "grab" at all.
struct SettingsProgram {
  // Why a key typed on a keyboard never reaches the program as this code,
  // or nullptr when it does: a finding.
  const char* (*WhyTypedKeyNeverArrives)(uint16_t code);
  // Whether the program reads a typed key of this code at all; an entry
  // whose typed key it never reads does nothing. Windows reads every code
  // it is given, and the entries for codes it never reports are findings
  // only, as they always were.
  bool (*ReadsTypedKey)(uint16_t code);
  // Why the program cannot send this code, or nullptr when it can.
  const char* (*WhyKeyIsNeverSent)(uint16_t code);
  // The key a game that reads scan codes may take a sent key for; 0 when
  // the key goes out as itself.
  uint16_t (*PlainTwinOfExtendedKey)(uint16_t code);
  // The effect of an entry with a refused text, after "refused: ".
  const char* RefusedEntryEffect;
  // The last line of a check when a text would be refused.
  const char* RefusedEnding;
  // Control characters from the file shown as \xNN, for a terminal.
  bool EscapesControlCharacters;
  // Reads the pad tables: their refused texts end it, and its review and
  // check speak of them too.
  bool ReadsPads;
  // Reads "grab", which keeps each claimed keyboard to its player: its
  // review and check speak of it and of the keys it takes from the desktop.
  bool ReadsGrab;
};

// The Windows program keyforker.exe, for which the settings editor reviews.
const SettingsProgram& WindowsSettingsProgram();
