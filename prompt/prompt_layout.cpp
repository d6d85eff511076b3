#include "prompt_layout.h"

namespace {

constexpr char PressReturn[] = "Please press [RETURN] (the big one)";

}  // namespace

std::string AskedPlayerCaption(Player player) {
  return "on the Keyboard that belongs to Player " + std::to_string(NumberOf(player));
}

const LabelLayout LabelsInCreationOrder[LabelCount] = {
    {PromptLabel::text1a, 101, 4, 4, false, PressReturn},
    {PromptLabel::text2b, 104, 4, 40, false, "on the Keyboard that belongs to Player 2"},
    {PromptLabel::text3, 105, 4, 40, false, "Close this program when you are done."},
    {PromptLabel::text2a, 103, 4, 4, false, PressReturn},
    // Reaches to the right edge of the client area, so its centred text
    // sits 4 pixels right of the others'.
    {PromptLabel::text1b, 102, 8, 40, false, "on the Keyboard that belongs to Player 1"},
    {PromptLabel::text0, 100, 4, 4, true, "init"},
};

const char* CaptionOf(PromptLabel label) {
  for (const LabelLayout& layout : LabelsInCreationOrder)
    if (layout.Label == label) return layout.Caption;
  return "";
}
