#pragma once

#include <atomic>
#include <cstdint>

#include "prompt_labels.h"
#include "prompt_layout.h"

// What wakes the window's thread once the labels changed.
class WindowWaker {
 public:
  virtual void Wake() = 0;

 protected:
  ~WindowWaker() = default;
};

// A wake-up written to a non-blocking eventfd that the window's thread
// watches: one write, never a wait. A write that fails finds a wake-up
// waiting already (the counter is full).
class EventFdWaker final : public WindowWaker {
 public:
  explicit EventFdWaker(int eventFd) : eventFd_(eventFd) {}
  void Wake() override;

 private:
  int eventFd_;
};

// The labels as the window is to show them, handed from the threads that
// route keys to the window's own thread. A change is one atomic store and
// one wake-up, never a wait: the window may be redrawn, moved, covered or
// stalled by its display, and no key waits for it. Woken, the window shows
// the newest labels; changes in between may never be drawn. The wake-up
// comes after the store, so that a window woken never finds the labels as
// they were.
class LabelHandover final : public PromptLabels {
 public:
  struct Labels {
    uint8_t Shown;  // a bit per PromptLabel
    Player Asked;   // whom the second prompt asks for
    bool IsShown(PromptLabel label) const { return (Shown & LabelBit(label)) != 0; }
  };

  // "init" shows from the start, as in the Windows program's form.
  explicit LabelHandover(WindowWaker& waker) : waker_(waker) {}

  void ShowLabel(PromptLabel label) override;
  void HideLabel(PromptLabel label) override;
  void AskFor(Player player) override;

  // Any thread.
  Labels Now() const { return Unpack(state_.load(std::memory_order_acquire)); }

 private:
  static uint32_t Pack(Labels labels) { return labels.Shown | static_cast<uint32_t>(labels.Asked) << 8; }
  static Labels Unpack(uint32_t state) {
    return Labels{static_cast<uint8_t>(state), static_cast<Player>(state >> 8 & 0xFF)};
  }
  void Change(Labels labels);

  WindowWaker& waker_;
  std::atomic<uint32_t> state_{Pack(Labels{LabelBit(PromptLabel::text0), Player::Two})};
};
