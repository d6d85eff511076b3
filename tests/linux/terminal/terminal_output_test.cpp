// The terminal's lines through a pipe that the test reads, or leaves full
// as a terminal stopped by Ctrl+S is.
#include "terminal_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace {

class TerminalOutputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe2(pipe_, O_CLOEXEC), 0); }
  void TearDown() override {
    for (const int fd : pipe_) ::close(fd);
  }

  // Fills the pipe to the brim: a further write waits for a reader.
  std::size_t Fill() {
    ::fcntl(pipe_[1], F_SETFL, O_NONBLOCK);
    const std::string block(4096, 'x');
    std::size_t filled = 0;
    for (ssize_t n; (n = ::write(pipe_[1], block.data(), block.size())) > 0;) filled += static_cast<std::size_t>(n);
    for (ssize_t n; (n = ::write(pipe_[1], block.data(), 1)) > 0;) filled += 1;
    ::fcntl(pipe_[1], F_SETFL, 0);
    return filled;
  }

  // Everything in the pipe now, waiting up to `patience` for the first bytes.
  std::string Drain(std::chrono::milliseconds patience = std::chrono::milliseconds(2000)) {
    std::string text;
    ::fcntl(pipe_[0], F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(pipe_[0], buffer, sizeof buffer);
      if (n > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (!text.empty() || std::chrono::steady_clock::now() >= deadline) return text;
      ::usleep(1000);
    }
  }

  // Does `step` on a thread of its own, as the threads that route keys
  // write their lines, while the pipe may be full. A step that has not
  // returned within a second waits on the pipe, as no step may: the case
  // fails naming it, and the pipe is drained until it returns, so that a
  // writer that holds up its callers fails the case and does not hang it.
  template <typename Step>
  void WithoutWaiting(const std::string& what, Step step) {
    std::packaged_task<void()> task(step);
    std::future<void> done = task.get_future();
    std::thread caller(std::move(task));
    if (done.wait_for(std::chrono::seconds(1)) == std::future_status::timeout) {
      ADD_FAILURE() << what << " hung for a second on a pipe that took nothing";
      char buffer[4096];
      ::fcntl(pipe_[0], F_SETFL, O_NONBLOCK);
      while (done.wait_for(std::chrono::milliseconds(10)) == std::future_status::timeout)
        while (::read(pipe_[0], buffer, sizeof buffer) > 0) {
        }
    }
    caller.join();
  }

  int pipe_[2] = {-1, -1};
};

TEST_F(TerminalOutputTest, LinesWaitWhileNothingIsTakenAndComeInOrderOnceItIs) {
  TerminalOutput output(pipe_[1], pipe_[1]);
  output.Start();
  const std::size_t filled = Fill();
  // Were a line written by the thread that has it, this would wait for ever.
  WithoutWaiting("WriteLine", [&] {
    output.Out().WriteLine("Please press [RETURN] (the big one)");
    output.Err().WriteLine("keyforker: cannot read /dev/input/event7");
    output.Out().WriteLine("on the Keyboard that belongs to Player 2");
  });
  std::string text = Drain();
  while (text.size() < filled + 118) {
    const std::string more = Drain();
    if (more.empty()) break;
    text += more;
  }
  ASSERT_GE(text.size(), filled);
  EXPECT_EQ(text.substr(filled),
            "Please press [RETURN] (the big one)\nkeyforker: cannot read /dev/input/event7\n"
            "on the Keyboard that belongs to Player 2\n");
  output.Stop(TerminalOutput::EndGrace);
}

TEST_F(TerminalOutputTest, TheEndDoesNotWaitForATerminalThatTakesNothing) {
  TerminalOutput output(pipe_[1], pipe_[1]);
  output.Start();
  const std::size_t filled = Fill();
  WithoutWaiting("WriteLine", [&] { output.Out().WriteLine("Player 1's keyboard went away."); });
  // Bounded by the grace and a few interruptions, not by a reader.
  WithoutWaiting("Stop", [&] { output.Stop(std::chrono::milliseconds(50)); });
  std::string text;
  for (std::string more; !(more = Drain(std::chrono::milliseconds(0))).empty();) text += more;
  EXPECT_EQ(text.size(), filled) << "the line that could not be written was dropped";
}

TEST_F(TerminalOutputTest, LinesBeyondAScreenfulAreDroppedAndTheRestKeepTheirOrder) {
  TerminalOutput output(pipe_[1], pipe_[1]);
  output.Start();
  const std::size_t filled = Fill();
  WithoutWaiting("WriteLine", [&] {
    for (int i = 0; i < 200; ++i) output.Out().WriteLine("line " + std::to_string(i));
  });
  std::string text;
  for (int quiet = 0; quiet < 3;) {
    const std::string more = Drain(std::chrono::milliseconds(100));
    quiet = more.empty() ? quiet + 1 : 0;
    text += more;
  }
  ASSERT_GE(text.size(), filled);
  // A screenful from the first line on, in order. The writer may hold one
  // line more in its stalled write: the first, or, when the screenful filled
  // up before it took the first, a later one that came once it had.
  std::string expected;
  for (std::size_t i = 0; i < TerminalOutput::MaxWaiting; ++i) expected += "line " + std::to_string(i) + "\n";
  const std::string written = text.substr(filled);
  EXPECT_EQ(written.substr(0, expected.size()), expected);
  const std::string more = written.substr(std::min(expected.size(), written.size()));
  if (!more.empty()) {
    EXPECT_EQ(std::count(more.begin(), more.end(), '\n'), 1) << more;
    EXPECT_GE(std::stoi(more.substr(more.find(' ') + 1)), static_cast<int>(TerminalOutput::MaxWaiting)) << more;
  }
  output.Stop(TerminalOutput::EndGrace);
}

TEST_F(TerminalOutputTest, WithoutItsThreadEachLineIsWrittenAtOnce) {
  TerminalOutput output(pipe_[1], pipe_[1]);
  output.Out().WriteLine("init");
  EXPECT_EQ(Drain(std::chrono::milliseconds(0)), "init\n");
}

}  // namespace
