#pragma once

#include <cstddef>

#include "player.h"

// The editor window's controls as its layout places them at 96 pixels per
// inch, in tab order: a label's access key moves the focus to the control
// after it.

enum EditorControlId : int {
  PlayersLabel = 198,
  PlayersCombo = 199,
  AskPlayer2Check = 200,
  TableLabel = 201,
  KeyList = 202,
  AddButton = 210,
  ChangeButton = 211,
  RemoveButton = 212,
  MoveUpButton = 213,
  MoveDownButton = 214,
  SendAsLabel = 215,
  SendAsCombo = 216,
  PromptLine = 220,
  LastKeyLabel = 221,
  FindingsLabel = 222,
  FindingsList = 223,
  FileLine = 224,
  OpenButton = 225,
  SaveButton = 226,
  // One button a player, "Player 1" to "Player 8", over the table: those of
  // the players who play are shown, the one pressed chooses the table.
  PlayerButton1 = 230,
  PlayerButton2,
  PlayerButton3,
  PlayerButton4,
  PlayerButton5,
  PlayerButton6,
  PlayerButton7,
  PlayerButton8,
};

constexpr int PlayerButtonOf(Player player) { return PlayerButton1 + static_cast<int>(IndexOf(player)); }

enum class ControlKind { CheckBox, Label, List, Button, DropDown, PlayerButton };

struct EditorControl {
  EditorControlId Id;
  ControlKind Kind;
  const wchar_t* Text;
  int Left, Top, Width, Height;
};

constexpr int EditorClientWidth = 640;
constexpr int EditorClientHeight = 474;
// The main program's window font.
constexpr int EditorFontHeight = -11;
constexpr wchar_t EditorFontFace[] = L"Tahoma";

constexpr std::size_t EditorControlCount = 27;
extern const EditorControl EditorControls[EditorControlCount];
