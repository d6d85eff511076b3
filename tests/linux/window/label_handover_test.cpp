// The prompt as it is handed to the window's thread: the router changes it
// from the threads that route keys, the window reads the newest labels when
// woken, and a change never waits for the window.
#include "label_handover.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "linux_recorders.h"
#include "prompt_tee.h"
#include "prompt_layout.h"
#include "router.h"
#include "routing_recorders.h"
#include "terminal_prompt.h"
#include "unique_fd.h"

namespace {

// The window's thread as a test plays it: at each wake-up it reads the
// labels, as the window does.
class WindowReading final : public WindowWaker {
 public:
  void Wake() override { Read.push_back(Handover->Now()); }
  const LabelHandover* Handover = nullptr;
  std::vector<LabelHandover::Labels> Read;  // at each wake-up
};

// The texts the window shows, in label order.
std::vector<std::string> Texts(const LabelHandover::Labels& labels) {
  std::vector<std::string> texts;
  for (const PromptLabel label : {PromptLabel::text0, PromptLabel::text1a, PromptLabel::text1b, PromptLabel::text2a,
                                  PromptLabel::text2b, PromptLabel::text3}) {
    if (!labels.IsShown(label)) continue;
    texts.push_back(label == PromptLabel::text2b ? AskedPlayerCaption(labels.Asked) : CaptionOf(label));
  }
  return texts;
}

KeyEvent ReturnReleased(uint32_t keyboard) {
  return KeyEvent{keyboard, VK_RETURN_CODE, false, true, KeySide::Left, 28};
}

// Woken once for each change, never for none, and each time after the
// change is stored: a window that reads when woken finds it.
TEST(LabelHandover, WakesTheWindowOnceForEachChangeOnceItIsStored) {
  WindowReading window;
  LabelHandover prompt(window);
  window.Handover = &prompt;
  EXPECT_EQ(Texts(prompt.Now()), std::vector<std::string>{"init"}) << "\"init\" shows from the start";

  prompt.ShowLabel(PromptLabel::text0);
  prompt.HideLabel(PromptLabel::text3);
  prompt.AskFor(Player::Two);
  EXPECT_EQ(window.Read.size(), 0u) << "woken with nothing changed";

  prompt.HideLabel(PromptLabel::text0);
  prompt.ShowLabel(PromptLabel::text2a);
  prompt.ShowLabel(PromptLabel::text2b);
  prompt.AskFor(Player::Eight);
  const std::string press = "Please press [RETURN] (the big one)";
  const std::vector<std::vector<std::string>> read = {
      {}, {press}, {press, "on the Keyboard that belongs to Player 2"},
      {press, "on the Keyboard that belongs to Player 8"}};
  ASSERT_EQ(window.Read.size(), read.size());
  for (std::size_t i = 0; i < read.size(); ++i)
    EXPECT_EQ(Texts(window.Read[i]), read[i]) << "what the window read when woken for change " << i + 1;
}

TEST(EventFdWaker, AWakeUpNeverWaitsForAWindowThatTakesNone) {
  // A pipe that is full stands for a window's thread that reads nothing:
  // the write fails at once.
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
  const UniqueFd readEnd(ends[0]), writeEnd(ends[1]);
  const char filler[4096] = {};
  while (::write(writeEnd.Get(), filler, sizeof filler) > 0) {
  }
  EventFdWaker waker(writeEnd.Get());
  LabelHandover prompt(waker);
  prompt.HideLabel(PromptLabel::text0);
  prompt.ShowLabel(PromptLabel::text3);
  EXPECT_EQ(Texts(prompt.Now()), std::vector<std::string>{"Close this program when you are done."});

  const UniqueFd wake(::eventfd(0, EFD_NONBLOCK));
  EventFdWaker eventFd(wake.Get());
  eventFd.Wake();
  eventFd.Wake();
  uint64_t count = 0;
  EXPECT_EQ(::read(wake.Get(), &count, sizeof count), static_cast<ssize_t>(sizeof count));
  EXPECT_EQ(count, 2u);
}

TEST(LabelHandover, ShowsWhatTheTerminalSaysAtEachStepOfTheClaims) {
  WindowReading reading;
  LabelHandover window(reading);
  reading.Handover = &window;
  RecordingLines lines;
  TerminalPrompt terminal(lines);
  PromptTee both(terminal, window);
  RecordingSink sink;
  Router router(both, sink);
  RoutingSettings settings;
  settings.AskPlayer2 = true;
  settings.Players = 3;
  router.Use(settings);

  router.ShowStart();
  EXPECT_EQ(Texts(window.Now()), std::vector<std::string>{"init"});
  EXPECT_EQ(lines.Lines, std::vector<std::string>{"init"});
  router.Arm();
  const std::vector<std::vector<std::string>> steps = {
      {"Please press [RETURN] (the big one)", "on the Keyboard that belongs to Player 1"},
      {"Please press [RETURN] (the big one)", "on the Keyboard that belongs to Player 2"},
      {"Please press [RETURN] (the big one)", "on the Keyboard that belongs to Player 3"},
      {"Close this program when you are done."},
  };
  for (std::size_t step = 0; step < steps.size(); ++step) {
    if (step > 0) router.Route(ReturnReleased(static_cast<uint32_t>(step)));
    EXPECT_EQ(Texts(window.Now()), steps[step]) << "step " << step;
    ASSERT_GE(lines.Lines.size(), steps[step].size());
    EXPECT_EQ(std::vector<std::string>(lines.Lines.end() - static_cast<std::ptrdiff_t>(steps[step].size()),
                                       lines.Lines.end()),
              steps[step])
        << "the terminal's last lines at step " << step;
  }
}

}  // namespace
