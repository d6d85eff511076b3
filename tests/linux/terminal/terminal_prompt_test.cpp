/*
 * Checks that TerminalPrompt remembers which labels show: a second ShowLabel of text3 writes
 * nothing, hiding text1a does not change that, and only hiding text3 lets it be written again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linux_recorders.h"
#include "prompt_layout.h"
#include "terminal_prompt.h"

namespace {

TEST(TerminalPrompt, WritesALabelAgainOnlyAfterItWasHidden) {
  RecordingLines lines;
  TerminalPrompt prompt(lines);
  prompt.ShowLabel(PromptLabel::text3);
  prompt.ShowLabel(PromptLabel::text3);
  prompt.HideLabel(PromptLabel::text1a);
  prompt.HideLabel(PromptLabel::text3);
  prompt.ShowLabel(PromptLabel::text3);
  EXPECT_EQ(lines.Lines, (std::vector<std::string>{CaptionOf(PromptLabel::text3), CaptionOf(PromptLabel::text3)}));
}

}  // namespace
