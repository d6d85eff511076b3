#pragma once

#include "prompt_labels.h"

// One prompt shown in two places, the terminal and the window, in that
// order: the router knows one.
class PromptTee final : public PromptLabels {
 public:
  PromptTee(PromptLabels& first, PromptLabels& second) : first_(first), second_(second) {}
  void ShowLabel(PromptLabel label) override {
    first_.ShowLabel(label);
    second_.ShowLabel(label);
  }
  void HideLabel(PromptLabel label) override {
    first_.HideLabel(label);
    second_.HideLabel(label);
  }
  void AskFor(Player player) override {
    first_.AskFor(player);
    second_.AskFor(player);
  }

 private:
  PromptLabels& first_;
  PromptLabels& second_;
};
