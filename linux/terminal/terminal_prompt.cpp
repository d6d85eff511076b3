/*
 * Writes a label's line when it comes into view; its bit in shown_ holds back repeats until
 * HideLabel clears it. AskFor must precede text2b, whose line names the player.
 */
#include "terminal_prompt.h"

#include "prompt_layout.h"

void TerminalPrompt::ShowLabel(PromptLabel label) {
  if ((shown_ & LabelBit(label)) != 0) return;
  shown_ = static_cast<uint8_t>(shown_ | LabelBit(label));
  if (label == PromptLabel::text2b && asked_ != Player::Two) {
    sink_.WriteLine(AskedPlayerCaption(asked_));
    return;
  }
  sink_.WriteLine(CaptionOf(label));
}

void TerminalPrompt::HideLabel(PromptLabel label) { shown_ = static_cast<uint8_t>(shown_ & ~LabelBit(label)); }

void TerminalPrompt::AskFor(Player player) { asked_ = player; }
