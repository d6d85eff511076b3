#pragma once

#include <atomic>
#include <cstdint>

#include "prompt_labels.h"

// The labels as the window is to show them, handed from the threads that
// route keys to the window's own thread. A change is one atomic store and
// one write to an eventfd, never a wait: the window may be redrawn, moved,
// covered or stalled by its display, and no key waits for it. Woken, the
// window shows the newest labels; changes in between may never be drawn.
class LabelHandover final : public PromptLabels {
 public:
  struct Labels {
    uint8_t Shown;  // a bit per PromptLabel
    Player Asked;   // whom the second prompt asks for
    bool IsShown(PromptLabel label) const { return (Shown & Bit(label)) != 0; }
  };

  // `wake` is a non-blocking eventfd that the window's thread watches.
  // "init" shows from the start, as in the Windows program's form.
  explicit LabelHandover(int wake) : wake_(wake) {}

  void ShowLabel(PromptLabel label) override;
  void HideLabel(PromptLabel label) override;
  void AskFor(Player player) override;

  // Any thread.
  Labels Now() const { return Unpack(state_.load(std::memory_order_acquire)); }

 private:
  static uint8_t Bit(PromptLabel label) { return static_cast<uint8_t>(1u << static_cast<unsigned>(label)); }
  static uint32_t Pack(Labels labels) { return labels.Shown | static_cast<uint32_t>(labels.Asked) << 8; }
  static Labels Unpack(uint32_t state) {
    return Labels{static_cast<uint8_t>(state), static_cast<Player>(state >> 8 & 0xFF)};
  }
  void Change(Labels labels);

  int wake_;
  std::atomic<uint32_t> state_{Pack(Labels{Bit(PromptLabel::text0), Player::Two})};
};
