/*
 * Applies each label change to the newest packed state and wakes the window only when that state
 * differs.
 */
#include "label_handover.h"

#include <unistd.h>

void EventFdWaker::Wake() {
  // An eventfd write needs eight bytes.
  const uint64_t one = 1;
  static_cast<void>(::write(eventFd_, &one, sizeof one));
}

void LabelHandover::Change(Labels labels) {
  const uint32_t state = Pack(labels);
  // The router calls from one thread at a time, under its lock.
  if (state_.exchange(state, std::memory_order_release) == state) return;
  waker_.Wake();
}

void LabelHandover::ShowLabel(PromptLabel label) {
  // Read, change and store are separate steps, so two callers at once could lose one's change.
  Labels labels = Now();
  labels.Shown = static_cast<uint8_t>(labels.Shown | LabelBit(label));
  Change(labels);
}

void LabelHandover::HideLabel(PromptLabel label) {
  Labels labels = Now();
  labels.Shown = static_cast<uint8_t>(labels.Shown & ~LabelBit(label));
  Change(labels);
}

void LabelHandover::AskFor(Player player) {
  Labels labels = Now();
  labels.Asked = player;
  Change(labels);
}
