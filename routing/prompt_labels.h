#pragma once

#include <cstdint>

#include "player.h"

// The labels of the main window, named as in its form layout.
enum class PromptLabel : uint8_t { text0, text1a, text1b, text2a, text2b, text3 };

// Shows and hides the main window's labels. Showing a shown label or hiding
// a hidden one changes nothing.
class PromptLabels {
 public:
  virtual void ShowLabel(PromptLabel label) = 0;
  virtual void HideLabel(PromptLabel label) = 0;
  // The second prompt (text2a and text2b) asks for `player` from now on;
  // it asks for player 2 until told otherwise. Told while its labels are
  // hidden, just before they are shown.
  virtual void AskFor(Player player) = 0;

 protected:
  ~PromptLabels() = default;
};
