#pragma once

#include <cstddef>
#include <string>

#include "prompt_labels.h"

// The main window's client area and its labels as its form lays them out,
// at 96 pixels per inch. Plain C++: the Linux program's window takes the
// same layout.
constexpr int MainClientWidth = 405;
constexpr int MainClientHeight = 69;

struct LabelLayout {
  PromptLabel Label;
  int ControlId;  // how the label is found from outside the process
  int Left;
  int Top;
  bool VisibleAtCreation;
  const wchar_t* Caption;
};

constexpr int LabelWidth = 397;
constexpr int LabelHeight = 25;
constexpr int LabelFontHeight = -19;  // a character height of 19 pixels
constexpr wchar_t LabelFontFace[] = L"Arial";

constexpr std::size_t LabelCount = 6;

// In the order of creation, which is also the stacking order from bottom to
// top: the overlapping labels of a row must cover each other the same way
// whatever is shown.
extern const LabelLayout LabelsInCreationOrder[LabelCount];

// The second line of the prompt (text2b) when it asks for `player`.
std::wstring AskedPlayerCaption(Player player);
