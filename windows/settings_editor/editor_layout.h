#pragma once

#include <cstddef>

// The editor window's controls as its layout places them at 96 pixels per
// inch, in tab order: a label's access key moves the focus to the control
// after it.

enum EditorControlId : int {
  AskPlayer2Check = 200,
  Player1Label = 201,
  Player1List = 202,
  Player2Label = 203,
  Player2List = 204,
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
};

enum class ControlKind { CheckBox, Label, List, Button, DropDown };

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

constexpr std::size_t EditorControlCount = 19;
extern const EditorControl EditorControls[EditorControlCount];
