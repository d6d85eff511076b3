#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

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
