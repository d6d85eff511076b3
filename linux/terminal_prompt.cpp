/*
 * Writes prompt labels as lines to a sink, with one bit per label in shown_ so that a label in
 * view is not written twice.
 */
#include "terminal_prompt.h"

#include <string>

const char* PromptTextOf(PromptLabel label) {
  switch (label) {
    case PromptLabel::text0: return "init";
    case PromptLabel::text1a: return "Please press [RETURN] (the big one)";
    case PromptLabel::text1b: return "on the Keyboard that belongs to Player 1";
    case PromptLabel::text2a: return "Please press [RETURN] (the big one)";
    case PromptLabel::text2b: return "on the Keyboard that belongs to Player 2";
    case PromptLabel::text3: return "Close this program when you are done.";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

void TerminalPrompt::ShowLabel(PromptLabel label) {
  if ((shown_ & Bit(label)) != 0) return;
  shown_ = static_cast<uint8_t>(shown_ | Bit(label));
  // The fixed text names player 2, so the line is built only for another player, whom AskFor must
  // have set before.
  if (label == PromptLabel::text2b && asked_ != Player::Two) {
    sink_.WriteLine("on the Keyboard that belongs to Player " + std::to_string(NumberOf(asked_)));
    return;
  }
  sink_.WriteLine(PromptTextOf(label));
}

void TerminalPrompt::HideLabel(PromptLabel label) { shown_ = static_cast<uint8_t>(shown_ & ~Bit(label)); }

void TerminalPrompt::AskFor(Player player) { asked_ = player; }
