#pragma once

#include <cstdint>

#include "line_sink.h"
#include "prompt_labels.h"
#include "prompt_layout.h"

// The labels of the window as lines of a terminal: a label's text is written
// when the label comes into view. A terminal cannot take a line back, so
// hiding only marks the label as gone, and a label shown again is written
// again.
class TerminalPrompt final : public PromptLabels {
 public:
  explicit TerminalPrompt(LineSink& sink) : sink_(sink) {}
  void ShowLabel(PromptLabel label) override;
  void HideLabel(PromptLabel label) override;
  void AskFor(Player player) override;

 private:
  LineSink& sink_;
  uint8_t shown_ = 0;
  Player asked_ = Player::Two;
};
