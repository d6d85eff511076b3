#pragma once

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "line_sink.h"

// The lines for the terminal (standard output and error), written by a
// thread of their own. A terminal stopped by Ctrl+S, a paused pipe or a
// stalled terminal holds up that thread alone: the threads that route keys
// only queue their lines, and never wait for the terminal. The lines come
// out in order once it takes output again; while it takes none, no more
// than a screenful waits, and later lines are dropped.
class TerminalOutput {
 public:
  TerminalOutput(int outFd, int errFd) : out_(*this, outFd), err_(*this, errFd) {}
  ~TerminalOutput() { Stop(EndGrace); }
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  // Starts the writing thread, which never takes the signals that end or
  // stop the program; until then, and when it cannot be made, each line is
  // written at once by the thread that has it.
  void Start();
  // Writes what waits for at most `grace`, drops the rest, and ends the
  // writing thread, which a write that waits on the terminal cannot hold.
  void Stop(std::chrono::milliseconds grace);

  LineSink& Out() { return out_; }
  LineSink& Err() { return err_; }

  // Lines that may wait at once.
  static constexpr std::size_t MaxWaiting = 64;
  // How long the end waits for a terminal that takes no output.
  static constexpr std::chrono::milliseconds EndGrace{200};

 private:
  class Stream final : public LineSink {
   public:
    Stream(TerminalOutput& output, int fd) : output_(output), fd_(fd) {}
    void WriteLine(std::string_view line) override { output_.Post(fd_, line); }

   private:
    TerminalOutput& output_;
    int fd_;
  };
  struct Line {
    int Fd;
    std::string Text;  // with its line end
  };

  void Post(int fd, std::string_view line);
  void WriteAll();
  // False when the line could not be written whole.
  static bool Write(int fd, const std::string& text, const std::atomic<bool>* abandoned);

  Stream out_;
  Stream err_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Line> waiting_;
  bool writing_ = false;
  bool stopping_ = false;
  // Read by the writer between its attempts, outside the mutex.
  std::atomic<bool> abandoned_{false};
  bool ended_ = false;
  std::thread writer_;
};
