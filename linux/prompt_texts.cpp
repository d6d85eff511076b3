/*
 * Gives the prompts' fixed wording, and the asking line for a given player.
 */
#include "prompt_texts.h"

const char* PromptTextOf(PromptLabel label) {
  switch (label) {
    case PromptLabel::text0: return "init";
    case PromptLabel::text1a: return "Please press [RETURN] (the big one)";
    case PromptLabel::text1b: return "on the Keyboard that belongs to Player 1";
    case PromptLabel::text2a: return "Please press [RETURN] (the big one)";
    case PromptLabel::text2b: return "on the Keyboard that belongs to Player 2";
    case PromptLabel::text3: return "Close this program when you are done.";
  }
  // Reached only by a value that is none of the labels above.
  return "";
}

std::string AskedPlayerText(Player player) {
  // Same words as text1b and text2b, so a change there belongs here too.
  return "on the Keyboard that belongs to Player " + std::to_string(NumberOf(player));
}
