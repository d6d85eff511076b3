#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "key_output.h"
#include "mapped_key_sender.h"
#include "prompt_labels.h"

// Recorders that keep the exact sequence of calls the routing core makes.

struct LabelCall {
  bool Show;
  PromptLabel Label;
  bool operator==(const LabelCall& o) const { return Show == o.Show && Label == o.Label; }
};

inline const char* LabelName(PromptLabel label) {
  switch (label) {
    case PromptLabel::text0: return "text0";
    case PromptLabel::text1a: return "text1a";
    case PromptLabel::text1b: return "text1b";
    case PromptLabel::text2a: return "text2a";
    case PromptLabel::text2b: return "text2b";
    case PromptLabel::text3: return "text3";
  }
  return "?";
}

inline std::ostream& operator<<(std::ostream& os, const LabelCall& c) {
  return os << (c.Show ? "show " : "hide ") << LabelName(c.Label);
}

inline LabelCall Show(PromptLabel l) { return {true, l}; }
inline LabelCall Hide(PromptLabel l) { return {false, l}; }

class RecordingLabels final : public PromptLabels {
 public:
  void ShowLabel(PromptLabel label) override { Calls.push_back({true, label}); }
  void HideLabel(PromptLabel label) override { Calls.push_back({false, label}); }
  std::vector<LabelCall> Calls;
};

struct SendCall {
  uint16_t Key;
  bool IsPlayer1;
  bool KeyDown;
  KeySide Side = KeySide::Left;
  bool operator==(const SendCall& o) const {
    return Key == o.Key && IsPlayer1 == o.IsPlayer1 && KeyDown == o.KeyDown && Side == o.Side;
  }
};

inline std::ostream& operator<<(std::ostream& os, const SendCall& c) {
  return os << "SendMappedKey(" << c.Key << ", " << (c.IsPlayer1 ? "player 1" : "player 2") << ", "
            << (c.KeyDown ? "down" : "up") << (c.Side == KeySide::Right ? ", right" : "") << ")";
}

class RecordingSender final : public MappedKeySender {
 public:
  void SendMappedKey(uint16_t key, bool isPlayer1, bool keyDown, KeySide side) override {
    Calls.push_back({key, isPlayer1, keyDown, side});
  }
  std::vector<SendCall> Calls;
};

// One call of the injection service as the output saw it: either a scan-code
// query or an injected event.
struct OutputCall {
  enum Kind { MapVirtualKey, KeybdEvent } What;
  uint32_t A, B, C, D;  // query: code, map type; event: vk, scan, flags, extra
  bool operator==(const OutputCall& o) const {
    return What == o.What && A == o.A && B == o.B && C == o.C && D == o.D;
  }
};

inline std::ostream& operator<<(std::ostream& os, const OutputCall& c) {
  if (c.What == OutputCall::MapVirtualKey)
    return os << "MapVirtualKeyA(" << c.A << ", " << c.B << ")";
  return os << "keybd_event(" << c.A << ", " << c.B << ", " << c.C << ", 0x" << std::hex << c.D
            << std::dec << ")";
}

// Answers scan-code queries with a fixed, recognisable function of the code
// so that tests can tell which code's scan code went out. Its low byte never
// equals the code's own low byte (for codes below 0x5A00), so a key code sent
// in place of its scan code shows; and it depends on the high byte, so a
// query made with the low byte alone shows too.
class RecordingKeyOutput final : public KeyOutput {
 public:
  static uint32_t ScanFor(uint32_t code) { return 0x300 | ((code & 0xFF) ^ 0x5A ^ (code >> 8 & 0xFF)); }

  uint32_t MapVirtualKeyA(uint32_t uCode, uint32_t uMapType) override {
    Calls.push_back({OutputCall::MapVirtualKey, uCode, uMapType, 0, 0});
    return ScanFor(uCode);
  }
  void keybd_event(uint8_t bVk, uint8_t bScan, uint32_t dwFlags, uint32_t dwExtraInfo) override {
    Calls.push_back({OutputCall::KeybdEvent, bVk, bScan, dwFlags, dwExtraInfo});
  }
  std::vector<OutputCall> Calls;
};
