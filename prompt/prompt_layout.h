#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "prompt_labels.h"

// What both programs' windows show, and where: the main window's client
// area and its labels as the Windows form lays them out, at 96 pixels per
// inch, with their texts. The Windows window and the Linux one read the same
// table; the Linux terminal writes the same texts, a line per label.

constexpr char WindowCaption[] = "Keyforker 11";

constexpr int MainClientWidth = 405;
constexpr int MainClientHeight = 69;

struct LabelLayout {
  PromptLabel Label;
  int ControlId;  // how the label is found from outside the process
  int Left;
  int Top;
  bool VisibleAtCreation;
  const char* Caption;  // text2b's asks for player 2
};

constexpr int LabelWidth = 397;
constexpr int LabelHeight = 25;
constexpr int LabelFontHeight = -19;  // a character height of 19 pixels
constexpr char LabelFontFace[] = "Arial";

constexpr std::size_t LabelCount = 6;

// In the order of creation, which is also the stacking order from bottom to
// top: the overlapping labels of a row must cover each other the same way
// whatever is shown.
extern const LabelLayout LabelsInCreationOrder[LabelCount];

// A label as one bit of a set of labels: how the terminal and the window
// keep what shows.
constexpr uint8_t LabelBit(PromptLabel label) { return static_cast<uint8_t>(1u << static_cast<unsigned>(label)); }

// The text of `label` as it is made; text2b's asks for player 2.
const char* CaptionOf(PromptLabel label);

// The second line of the prompt (text2b) when it asks for `player`.
std::string AskedPlayerCaption(Player player);
