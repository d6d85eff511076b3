#include "terminal_output.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "ending_signals.h"

namespace {

// Sent to the writing thread to end a write that waits on the terminal:
// its handler does nothing, so the write returns with EINTR.
constexpr int InterruptSignal = SIGUSR1;

void Interrupted(int) {}

}  // namespace

void TerminalOutput::Start() {
  struct sigaction action {};
  action.sa_handler = Interrupted;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: the interrupted write is to return, not to go on.
  action.sa_flags = 0;
  if (::sigaction(InterruptSignal, &action, nullptr) != 0) return;
  // Made with the ending signals blocked, and it keeps them so: it starts
  // before the main thread blocks them for itself, and one let through to
  // this thread later would end the program by its default action, with
  // keys held. So they reach the main thread alone: before it blocks them
  // they end the start at once, afterwards they wait in its signalfd.
  const sigset_t ending = EndingSignals();
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &ending, &before);
  try {
    writer_ = std::thread([this] { WriteAll(); });
  } catch (const std::system_error&) {
    // Lines are then written as they come.
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void TerminalOutput::Post(int fd, std::string_view line) {
  std::string text;
  text.reserve(line.size() + 1);
  text.append(line).push_back('\n');
  if (!writer_.joinable()) {
    Write(fd, text, nullptr);
    return;
  }
  const std::lock_guard<std::mutex> hold(mutex_);
  if (stopping_ || waiting_.size() >= MaxWaiting) return;
  waiting_.push_back(Line{fd, std::move(text)});
  changed_.notify_all();
}

bool TerminalOutput::Write(int fd, const std::string& text, const std::atomic<bool>* abandoned) {
  // A line goes in one write unless the terminal takes part of it.
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t length = ::write(fd, text.data() + done, text.size() - done);
    if (length > 0) {
      done += static_cast<std::size_t>(length);
    } else if (length < 0 && errno == EINTR) {
      if (abandoned != nullptr && *abandoned) return false;
    } else {
      // Nobody may be reading any more (a closed pipe); the program goes on.
      return false;
    }
  }
  return true;
}

void TerminalOutput::WriteAll() {
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    changed_.wait(hold, [this] { return !waiting_.empty() || stopping_; });
    if (waiting_.empty() || abandoned_) break;
    Line line = std::move(waiting_.front());
    waiting_.pop_front();
    writing_ = true;
    hold.unlock();
    Write(line.Fd, line.Text, &abandoned_);
    hold.lock();
    writing_ = false;
    changed_.notify_all();
  }
  ended_ = true;
  changed_.notify_all();
}

void TerminalOutput::Stop(std::chrono::milliseconds grace) {
  if (!writer_.joinable()) return;
  std::unique_lock<std::mutex> hold(mutex_);
  stopping_ = true;
  changed_.notify_all();
  changed_.wait_for(hold, grace, [this] { return waiting_.empty() && !writing_; });
  abandoned_ = true;
  // The signal may come just before the writer enters its write; it is
  // sent again until the writer has ended.
  while (!ended_) {
    ::pthread_kill(writer_.native_handle(), InterruptSignal);
    changed_.wait_for(hold, std::chrono::milliseconds(10), [this] { return ended_; });
  }
  hold.unlock();
  writer_.join();
}
