/*
 * Plays lists of raw key events and window key messages into a capture and checks its answer at
 * each step. A capture takes two keys, first the one typed and then the one to send; Esc cancels
 * it at either point. Raw events go through a full input record and the program's own decoder
 * before they reach the capture, while window messages only ask whether they are to be held back.
 * One replay function drives all tests, and the state lives in the capture object, so replaying
 * twice on the same object continues where the first replay ended.
 */
#include "key_capture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "queued_raw_input.h"
#include "raw_input_record.h"

namespace {

// Shift, Control and Alt have these codes whichever side is pressed; the codes that name a side
// are 160 to 165.
constexpr uint16_t Enter = 13, Escape = 27, Shift = 16, Control = 17, Alt = 18;
constexpr uint16_t W = 'W', Keypad8 = 104;

// One step of what the window sees: a capture begun, a raw key event, or a
// window key message for the controls.
struct Step {
  // Decides which members count: Begin uses none, Raw uses all but Dropped, and Message uses the
  // key, its direction and Dropped.
  enum Kind { Begin, Raw, Message } What;
  uint16_t Vk = 0;
  bool Down = true;
  uint16_t Flags = 0;     // raw: RI_KEY_E0 and the like
  uint16_t MakeCode = 0;  // raw
  // Raw: what the event did. Message: whether it is held back.
  CaptureProgress Progress = CaptureProgress::Nothing;
  bool Dropped = false;
};

Step BeginCapture() { return {Step::Begin}; }
// Without a progress given, the press must change nothing, as with a repeat of a held key. Flags
// and make code are needed only where the side of the key matters.
Step Press(uint16_t vk, CaptureProgress progress = CaptureProgress::Nothing, uint16_t flags = 0,
           uint16_t make = 0) {
  return {Step::Raw, vk, true, flags, make, progress};
}
// Progress stays Nothing, so no release may move a capture on. The release carries no prefix or
// make code even after a press that had them, so the capture has to match the two by key code.
Step Release(uint16_t vk) { return {Step::Raw, vk, false}; }
Step KeyMessage(uint16_t vk, bool down, bool dropped) {
  Step step{Step::Message, vk, down};
  step.Dropped = dropped;
  return step;
}

// Typed and Sent are compared only by the test of complete captures; the others judge by the steps
// and by what they ask the capture themselves.
struct CaptureCase {
  const char* Name;
  std::vector<Step> Steps;
  uint16_t Typed;  // after the steps, when the capture finished
  uint16_t Sent;
};

// Hands the capture a raw key event as the window does: the record as the
// system fills it, decoded.
CaptureProgress OnRecord(KeyCapture& capture, const Step& step) {
  // The record is told whether the key went up, so Down is turned round.
  const RAWINPUT filled = QueuedRawInput::Keyboard(reinterpret_cast<HANDLE>(7), step.Vk, !step.Down, step.Flags,
                                                   step.MakeCode);
  uint8_t record[RawInputRecordSize];
  // The decoder works on bytes, not on the Windows structure.
  std::memcpy(record, &filled, sizeof record);
  KeyEvent event{};
  // Also holds for the codes 0 and 255: the decoder lets them through, so passing them over is
  // left to the capture.
  EXPECT_EQ(DecodeRawInputRecord(record, event), RawInputDecision::Route);
  // The prefix travels beside the event. It is what tells right Control and right Alt from the
  // left ones.
  return capture.OnRawKey(event, HasE0Prefix(record));
}

void Replay(KeyCapture& capture, const CaptureCase& c) {
  for (std::size_t i = 0; i < c.Steps.size(); ++i) {
    const Step& step = c.Steps[i];
    // Counts from 1 and lasts for one turn of the loop, so a failure names the step within the
    // case.
    SCOPED_TRACE("step " + std::to_string(i + 1));
    switch (step.What) {
      case Step::Begin:
        capture.Begin();
        break;
      case Step::Raw: {
        EXPECT_EQ(OnRecord(capture, step), step.Progress);
        break;
      }
      case Step::Message:
        EXPECT_EQ(capture.DropsKeyMessage(step.Vk, step.Down), step.Dropped);
        break;
    }
  }
}

// The typed key is kept without its side, the key to send with it. Make code 0x36 turns Shift into
// 161 and 0x2A into 160; with make code 0x1D, Control becomes 163 with the prefix and 162 without.
// The held Enter shows that presses before the capture count as well: its repeats are ignored
// until it is released, and only then can Enter be taken as the key to send.
TEST(KeyCaptureTest, TakesTheKeyTypedThenTheKeyToSend) {
  const std::vector<CaptureCase> cases = {
      {"two keys, each pressed and released",
       {BeginCapture(), Press(W, CaptureProgress::TypedKeyTaken), Release(W),
        Press(Keypad8, CaptureProgress::Finished), Release(Keypad8)},
       W, Keypad8},
      {"the key that started the capture is held: its repeats are no new key",
       {Press(Enter), BeginCapture(), Press(Enter), Press(Enter), Release(Enter),
        Press(W, CaptureProgress::TypedKeyTaken), Press(W), Release(W), Press(Enter, CaptureProgress::Finished)},
       W, Enter},
      {"Shift typed is 16 whichever side; sent, it names the side pressed",
       {BeginCapture(), Press(Shift, CaptureProgress::TypedKeyTaken, 0, 0x36), Release(Shift),
        Press(Shift, CaptureProgress::Finished, 0, 0x36)},
       Shift, 161},
      {"left Shift sent", {BeginCapture(), Press(W, CaptureProgress::TypedKeyTaken),
                           Press(Shift, CaptureProgress::Finished, 0, 0x2A)},
       W, 160},
      {"right Control sent", {BeginCapture(), Press(Control, CaptureProgress::TypedKeyTaken, 0x2, 0x1D),
                              Press(Control, CaptureProgress::Nothing, 0x2, 0x1D), Release(Control),
                              Press(Control, CaptureProgress::Finished, 0x2, 0x1D)},
       Control, 163},
      {"left Control sent", {BeginCapture(), Press(W, CaptureProgress::TypedKeyTaken),
                             Press(Control, CaptureProgress::Finished, 0, 0x1D)},
       W, 162},
      {"right Alt sent", {BeginCapture(), Press(Alt, CaptureProgress::TypedKeyTaken, 0x2, 0x38),
                          Release(Alt), Press(Alt, CaptureProgress::Finished, 0x2, 0x38)},
       Alt, 165},
      {"left Alt sent", {BeginCapture(), Press(W, CaptureProgress::TypedKeyTaken),
                         Press(Alt, CaptureProgress::Finished, 0, 0x38)},
       W, 164},
      {"events of no key are passed over",
       {BeginCapture(), Press(255), Press(0), Press(W, CaptureProgress::TypedKeyTaken), Press(255),
        Press(Keypad8, CaptureProgress::Finished)},
       W, Keypad8},
      {"keys before the capture begins count for nothing",
       {Press(W), Release(W), BeginCapture(), Press(Keypad8, CaptureProgress::TypedKeyTaken),
        Press(W, CaptureProgress::Finished)},
       Keypad8, W},
  };
  for (const CaptureCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case needs a new capture, since held keys and taken keys would carry over.
    KeyCapture capture;
    Replay(capture, c);
    EXPECT_FALSE(capture.Active());
    EXPECT_EQ(capture.TypedKey(), c.Typed);
    EXPECT_EQ(capture.SentKey(), c.Sent);
  }
}

// The press after Esc must answer Nothing, which shows that the capture has really ended and did
// not go back to an earlier step. The sent key stays 0 even when a typed key had been taken.
TEST(KeyCaptureTest, EscCancelsAtEitherStepAndCapturesNothingAfter) {
  const std::vector<CaptureCase> cases = {
      {"before the key typed", {BeginCapture(), Press(Escape, CaptureProgress::Cancelled), Press(W)}, 0, 0},
      {"before the key to send",
       {BeginCapture(), Press(W, CaptureProgress::TypedKeyTaken), Press(Escape, CaptureProgress::Cancelled),
        Press(Keypad8)},
       W, 0},
  };
  for (const CaptureCase& c : cases) {
    SCOPED_TRACE(c.Name);
    KeyCapture capture;
    Replay(capture, c);
    EXPECT_FALSE(capture.Active());
    EXPECT_EQ(capture.SentKey(), 0);
  }
}

// Raw input comes before the key's window messages; a key the capture took
// must not also press a button or open the system menu.
TEST(KeyCaptureTest, HoldsBackTheWindowMessagesOfCapturedKeysOnly) {
  // Holding back must outlast the capture: the press that finishes it comes before that key's own
  // messages, so these are still dropped although the capture is over. It ends for a key with its
  // next raw press, even if no window message for the key was ever seen, as the last case shows.
  const std::vector<CaptureCase> cases = {
      {"keys pass while no capture runs",
       {Press(W), KeyMessage(W, true, false), Release(W), KeyMessage(W, false, false)}, 0, 0},
      {"the last key taken is held back until its release, then passes again",
       {BeginCapture(), Press(W, CaptureProgress::TypedKeyTaken), KeyMessage(W, true, true), Release(W),
        KeyMessage(W, false, true), Press(Enter, CaptureProgress::Finished), KeyMessage(Enter, true, true),
        Release(Enter), KeyMessage(Enter, false, true), Press(Enter), KeyMessage(Enter, true, false)},
       0, 0},
      {"Alt taken as the key to send does not reach the window on its release",
       {BeginCapture(), Press(W, CaptureProgress::TypedKeyTaken), Press(Alt, CaptureProgress::Finished, 0, 0x38),
        KeyMessage(Alt, true, true), Release(Alt), KeyMessage(Alt, false, true)},
       0, 0},
      {"the release of the key that started the capture is held back",
       {Press(Enter), KeyMessage(Enter, true, false), BeginCapture(), Release(Enter), KeyMessage(Enter, false, true)},
       0, 0},
      {"Esc that cancels is held back too",
       {BeginCapture(), Press(Escape, CaptureProgress::Cancelled), KeyMessage(Escape, true, true),
        KeyMessage(Escape, false, true), Press(Escape), KeyMessage(Escape, true, false)},
       0, 0},
      {"a captured key whose messages went to another window is no longer held back at its next press",
       {BeginCapture(), Press(W, CaptureProgress::TypedKeyTaken), Release(W),
        Press(Keypad8, CaptureProgress::Finished), Release(Keypad8), Press(W), KeyMessage(W, true, false)},
       0, 0},
  };
  for (const CaptureCase& c : cases) {
    SCOPED_TRACE(c.Name);
    KeyCapture capture;
    // The checks all happen inside the replay; the zeros at the end of each case are not compared.
    Replay(capture, c);
  }
}

// No capture is begun here, so the last key must be recorded at all times. Right Shift is known as
// 16 when typed and as 161 when sent.
TEST(KeyCaptureTest, TheLastKeyPressedIsKnownAsTypedAndAsSent) {
  KeyCapture capture;
  EXPECT_FALSE(capture.HasLastKey());
  Replay(capture, {"", {Press(Shift, CaptureProgress::Nothing, 0, 0x36), Release(Shift)}, 0, 0});
  ASSERT_TRUE(capture.HasLastKey());
  EXPECT_EQ(capture.LastKeyTyped(), Shift);
  EXPECT_EQ(capture.LastKeyToSend(), 161);
  // Continues on the same capture. W has no sides and gives the same code twice, and the event
  // with code 255 must not replace it as the last key.
  Replay(capture, {"", {Press(W), Release(W), Press(255)}, 0, 0});
  EXPECT_EQ(capture.LastKeyTyped(), W);
  EXPECT_EQ(capture.LastKeyToSend(), W);
}

}  // namespace
