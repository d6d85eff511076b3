#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
  // line end; Number is its line in the file as loaded, 0 for a new one.
  struct RawLine {
    std::string Bytes;
    int Number;
  };
  // The lines of one entry of a player section: the lines above it that are
  // no entry (comments, lines without "="), and the entry itself, either
  // written afresh from its codes or kept as it came.
  struct EntryLines {
    std::vector<RawLine> Above;
    std::string Note;  // what a name comment said after the key names
    bool KeptAsWritten;
    RawLine Kept;
    uint16_t Source, Target;
  };
  struct PlayerSection {
    bool Present = false;
    RawLine Header;
    std::vector<EntryLines> Entries;
    std::vector<RawLine> Below;
  };
  enum class PartKind { Lines, Settings, Player1, Player2 };
  // The file in its order: runs of lines kept as they came, and the three
  // sections that the editor writes.
  struct Part {
    PartKind Kind;
    std::vector<RawLine> Lines;
  };

  PlayerSection& Section(bool isPlayer1);
  void Reread();

  std::string bom_;
  bool utf16_ = false;
  bool bigEndian_ = false;
  std::vector<Part> parts_;
  PlayerSection player1_, player2_;
  int askLine_ = -1;  // index in the settings part's lines of the line that counts
  bool askPlayer2_ = false;
  bool modified_ = false;
  std::vector<SettingsEntry> entries1_, entries2_;
};
