#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "parsed_settings.h"
#include "player.h"
#include "settings_entries.h"


// The settings file as an editor holds it: how many play, the askplayer2
// switch and every player's table as the program reads them, edited in
// place, written back in the program's format without losing what the
// editor does not show.
class SettingsDocument {
 public:
  // A missing file is an empty text.
  static SettingsDocument FromBytes(const std::string& bytes);

  // How many play, as the program reads the file: the count that "players"
  // states, or 2 without one (and beside a refused one). The tables of the
  // players beyond it are never read.
  std::size_t Players() const;
  // A "players" line with "=" counts: it decides, and askplayer2 is not
  // read.
  bool PlayersStated() const;
  // Stated, and no number from 2 to 8: the program refuses it and ends.
  bool PlayersRefused() const;
  // Writes "players=N" for a count from 2 to 8, in place of the line that
  // counts, or right after the header of [settings]. Without a count, every
  // "players" line goes, and askplayer2 decides again. A choice that the
  // file already says changes nothing; the tables of players beyond the
  // count are kept as they are.
  void SetPlayers(std::optional<std::size_t> count);

  // As written: the program reads it only without "players".
  bool AskPlayer2() const;
  void SetAskPlayer2(bool askPlayer2);

  // Every entry of the player's section in slot order, as the program reads
  // them once the player plays; entries past the 32nd come last and never
  // take effect.
  const std::vector<SettingsEntry>& Entries(Player player) const;

  void Add(Player player, uint16_t source, uint16_t target);
  void Change(Player player, std::size_t index, uint16_t source, uint16_t target);
  void Remove(Player player, std::size_t index);
  // Moves an entry one slot up (delta -1) or down (+1); the first slot of a
  // typed key wins. Moving past either end does nothing.
  void Move(Player player, std::size_t index, int delta);

  // Whether anything was changed since the file was loaded.
  bool Modified() const;

  // The whole file to write.
  std::string ToBytes() const;

  // The file as the program reads it, in the one reading that the
  // document makes of it: the file as loaded until the first change, then
  // as ToBytes writes it. Its lines are those of that file; the entries
  // shown keep the lines they were loaded from.
  const ParsedSettings& Reading() const;

 private:
  // A line of the file as it came, in the file's own encoding, without its
  // line end.
  struct RawLine {
    std::string Bytes;
    int Number = 0;    // its line in the file as loaded; 0 for a new one
    std::string Name;  // the key it names, in lower case; empty for a comment or blank line
  };
  // An entry and the lines that travel with it when it moves.
  struct Entry {
    std::vector<RawLine> NameComment;  // the comment of key names right above it, if any
    std::string Note;                  // what that comment says after the key names
    bool KeptAsWritten = false;        // written as it came, not afresh from its codes
    RawLine Kept;
    uint16_t Source = 0, Target = 0;
  };
  // An entry with the lines above it that are no entry: they keep their
  // place when entries move or go.
  struct EntrySlot {
    std::vector<RawLine> Above;
    Entry Item;
  };
  enum class PartKind { Lines, Settings, Table };
  // The file in its order: runs of lines kept as they came, section
  // "settings" and the players' tables. A section part starts with its
  // header; one that the file lacks is made when an edit needs it.
  struct Part {
    PartKind Kind = PartKind::Lines;
    Player Owner = Player::One;     // a Table part: whose it is
    std::vector<RawLine> Lines;     // all lines of a Lines or Settings part; a Table part's header
    std::vector<EntrySlot> Slots;   // a Table part: its entries
    std::vector<RawLine> Below;     // a Table part: the lines after its last entry
    bool Edited = false;            // a Table part: written afresh even while its player does not play
    int AskLine = -1;               // a Settings part: the index of the askplayer2 line that counts
    int PlayersLine = -1;           // a Settings part: the index of the players line that counts
  };
  // What the file will say about "players".
  struct PlayersChoice {
    bool Chosen = false;    // by the user; otherwise the file's own lines stay
    std::size_t Count = 0;  // when chosen: the count to write, or 0 for no line
  };

  // The steps of FromBytes, in their order: the encoding and the text in
  // it, the lines with the names of the keys they hold, the sections, the
  // settings lines that the editor writes, and each table's entries.
  std::string TakeEncoding(const std::string& bytes);
  std::vector<RawLine> SplitLines(const std::string& content, const IniFile& ini) const;
  void CutIntoSections(std::vector<RawLine> lines, const IniFile& ini);
  void FindSettingLines(const IniFile& ini);
  void TakeEntries(Part& part, const ParsedSettings& settings);

  Part* TablePart(Player player);
  const Part* TablePart(Player player) const;
  Part& SettingsPart();
  Part& NewPart(PartKind kind, Player owner);
  // The end of every edit of a table.
  void AfterEdit(Part& part);
  std::size_t PlayersWritten() const;
  // For each table, the line of the file written that each of its slots
  // went to.
  using SlotLines = std::array<std::vector<int>, MaxPlayers>;
  std::string Render(SlotLines* slotLines) const;
  // The lines of the file as loaded that each slot came from.
  SlotLines LoadedSlotLines() const;
  void Unblock(Part& part);
  // Reads what ToBytes writes, after a change.
  void Reread();
  // Takes `reading` as what is shown, each entry with the slot on its line
  // of `slotLines`.
  void TakeReading(ParsedSettings reading, const SlotLines& slotLines);

  std::string bom_;  // the byte-order mark the file starts with, written back as it came
  bool utf16_ = false;
  bool bigEndian_ = false;
  std::string trailing_;  // an odd byte at the end of a UTF-16 file
  std::vector<Part> parts_;
  bool askPlayer2_ = false;
  bool askChosen_ = false;  // the user set askplayer2: it is written even where the file lacks it
  PlayersChoice playersChoice_;
  bool modified_ = false;
  // How many play in the file as loaded; what is written says so until a
  // count is chosen.
  std::size_t playersLoaded_ = static_cast<std::size_t>(FewestPlayers);
  ParsedSettings reading_{std::string()};
  // What Entries shows: the reading's entries, each with its line as loaded.
  std::array<std::vector<SettingsEntry>, MaxPlayers> entries_;
  // For each entry, the slot of its table part it comes from.
  std::array<std::vector<std::size_t>, MaxPlayers> slotOf_;
};
