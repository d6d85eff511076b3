#include "key_capture.h"

namespace {

constexpr uint16_t Escape = 27;
constexpr uint16_t Shift = 16, Control = 17, Alt = 18;
constexpr uint16_t LeftShift = 160, LeftControl = 162, LeftAlt = 164;
// Raw input reports 255 for key events that stand for no key, such as the
// Shift that the keyboard adds around arrow keys with Num Lock on.
constexpr uint16_t NoKey = 255;

}  // namespace

uint16_t KeyToSendOf(const KeyEvent& event, bool e0Prefix) {
  switch (event.VirtualKey) {
    case Shift:
      return event.Side == KeySide::Right ? LeftShift + 1 : LeftShift;
    case Control:
      return event.Side == KeySide::Right ? LeftControl + 1 : LeftControl;
    case Alt:
      // The right Alt, like the right Control, carries the E0 prefix.
      return e0Prefix ? LeftAlt + 1 : LeftAlt;
    default:
      return event.VirtualKey;
  }
}

void KeyCapture::Begin() {
  step_ = Step::TypedKey;
  typed_ = 0;
  sent_ = 0;
}

void KeyCapture::Cancel() {
  step_ = Step::Idle;
}

CaptureProgress KeyCapture::OnRawKey(const KeyEvent& event, bool e0Prefix) {
  const uint16_t vk = event.VirtualKey;
  if (vk == 0 || vk >= NoKey) return CaptureProgress::Nothing;
  if (!event.Pressed) {
    held_.reset(vk);
    return CaptureProgress::Nothing;
  }
  if (held_.test(vk)) return CaptureProgress::Nothing;  // the keyboard's repeat
  held_.set(vk);
  lastTyped_ = vk;
  lastToSend_ = KeyToSendOf(event, e0Prefix);

  if (step_ == Step::Idle) {
    // A new press: whatever messages an earlier captured press left are
    // through the queue by now.
    swallowed_.reset(vk);
    return CaptureProgress::Nothing;
  }
  swallowed_.set(vk);
  if (vk == Escape) {
    step_ = Step::Idle;
    return CaptureProgress::Cancelled;
  }
  if (step_ == Step::TypedKey) {
    typed_ = vk;
    step_ = Step::SentKey;
    return CaptureProgress::TypedKeyTaken;
  }
  sent_ = lastToSend_;
  step_ = Step::Idle;
  return CaptureProgress::Finished;
}

bool KeyCapture::DropsKeyMessage(uint16_t vk, bool keyDown) {
  if (vk >= 256) return Active();
  if (Active()) {
    if (keyDown) swallowed_.set(vk);
    else swallowed_.reset(vk);
    return true;
  }
  if (!swallowed_.test(vk)) return false;
  if (!keyDown) swallowed_.reset(vk);
  return true;
}
