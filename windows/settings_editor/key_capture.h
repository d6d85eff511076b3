#pragma once

#include <bitset>
#include <cstdint>

#include "key_event.h"

// What one raw key event did to a capture.
enum class CaptureProgress {
  Nothing,        // no capture runs, or the event is no new key press
  TypedKeyTaken,  // the key the player types is known; the key to send comes next
  Finished,       // both keys are known
  Cancelled,      // Esc
};

// Takes the key a player types and then the key to send from the next two
// keys pressed on any keyboard, as raw input reports them: the key typed as
// the program will see it (Shift, Control and Alt as 16, 17, 18), the key to
// send with the side of Shift, Control and Alt that was pressed, since only
// a key sent can name a side. A key held down counts once: its repeats are
// no new key. Esc cancels.
//
// The key messages of the keys it takes must not reach the window's
// controls as well (Space or Enter would press the focused button, Alt would
// open the system menu): DropsKeyMessage tells which to hold back.
class KeyCapture {
 public:
  void Begin();
  void Cancel();
  bool Active() const { return step_ != Step::Idle; }
  bool AwaitingSentKey() const { return step_ == Step::SentKey; }

  // Every raw key event, pressed or released, captured or not. `e0Prefix`:
  // the record's E0 prefix, which tells the right Alt.
  CaptureProgress OnRawKey(const KeyEvent& event, bool e0Prefix);

  uint16_t TypedKey() const { return typed_; }
  uint16_t SentKey() const { return sent_; }

  // The last key pressed, for the key-code finder: as the program sees it
  // typed, and as it would be sent.
  bool HasLastKey() const { return lastTyped_ != 0; }
  uint16_t LastKeyTyped() const { return lastTyped_; }
  uint16_t LastKeyToSend() const { return lastToSend_; }

  // Whether a window key message (WM_KEYDOWN, WM_KEYUP and their WM_SYS
  // kin) is to be held back from the controls.
  bool DropsKeyMessage(uint16_t vk, bool keyDown);

 private:
  enum class Step { Idle, TypedKey, SentKey };
  Step step_ = Step::Idle;
  uint16_t typed_ = 0;
  uint16_t sent_ = 0;
  uint16_t lastTyped_ = 0;
  uint16_t lastToSend_ = 0;
  std::bitset<256> held_;
  std::bitset<256> swallowed_;
};

// The code to send for a pressed key: Shift, Control and Alt name the side
// pressed (160 to 165), every other key its own code.
uint16_t KeyToSendOf(const KeyEvent& event, bool e0Prefix);
