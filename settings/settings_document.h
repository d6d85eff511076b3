#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "parsed_settings.h"
#include "settings_entries.h"


// The settings file as an editor holds it: the askplayer2 switch and each
// player's table as the program reads them, edited in place, written back in
// the program's format without losing what the editor does not show.
class SettingsDocument {
 public:
  // A missing file is an empty text.
  static SettingsDocument FromBytes(const std::string& bytes);

  bool AskPlayer2() const;
  void SetAskPlayer2(bool askPlayer2);

  // Every entry of the player's section in slot order, as the program reads
  // them; entries past the 32nd come last and never take effect.
  const std::vector<SettingsEntry>& Entries(bool isPlayer1) const;

  void Add(bool isPlayer1, uint16_t source, uint16_t target);
  void Change(bool isPlayer1, std::size_t index, uint16_t source, uint16_t target);
  void Remove(bool isPlayer1, std::size_t index);
  // Moves an entry one slot up (delta -1) or down (+1); the first slot of a
  // typed key wins. Moving past either end does nothing.
  void Move(bool isPlayer1, std::size_t index, int delta);

  // Whether anything was changed since the file was loaded.
  bool Modified() const;

  // The whole file to write.
  std::string ToBytes() const;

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
  enum class PartKind { Lines, Settings, Player1, Player2 };
  // The file in its order: runs of lines kept as they came, and the three
  // sections that the editor writes. A section part starts with its header.
  struct Part {
    PartKind Kind = PartKind::Lines;
    std::vector<RawLine> Lines;     // all lines of a Lines or Settings part
    std::vector<EntrySlot> Slots;   // a player part: its entries
    std::vector<RawLine> Below;     // a player part: the lines after its last entry
    int AskLine = -1;               // a Settings part: the index of the askplayer2 line that counts
  };

  // The steps of FromBytes, in their order: the encoding and the text in
  // it, the lines with the names of the keys they hold, the sections, those
  // the file lacks, the askplayer2 line, and each player's entries.
  std::string TakeEncoding(const std::string& bytes);
  std::vector<RawLine> SplitLines(const std::string& content, const IniFile& ini) const;
  void CutIntoSections(std::vector<RawLine> lines, const IniFile& ini);
  void AddMissingSections();
  void TakeAskPlayer2(const ParsedSettings& read);
  void TakeEntries(bool isPlayer1, const ParsedSettings& settings);

  Part& PlayerPart(bool isPlayer1);
  const Part& PlayerPart(bool isPlayer1) const;
  std::string Render(std::vector<int>* player1Lines, std::vector<int>* player2Lines) const;
  void Unblock(Part& part);
  void Reread();

  std::string bom_;  // the byte-order mark the file starts with, written back as it came
  bool utf16_ = false;
  bool bigEndian_ = false;
  std::string trailing_;  // an odd byte at the end of a UTF-16 file
  std::vector<Part> parts_;
  bool askPlayer2_ = false;
  bool modified_ = false;
  std::vector<SettingsEntry> entries1_, entries2_;
  // For each entry shown, the slot of its player part it comes from.
  std::vector<std::size_t> slotOf1_, slotOf2_;
};
