#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "key_sink.h"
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
  void AskFor(Player player) override { Asked.push_back(player); }
  std::vector<LabelCall> Calls;
  std::vector<Player> Asked;  // whom the second prompt asked for, in turn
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

// Keeps what the router sends: the typed key, whose table it went through,
// whether it went down, its side, and the target apart.
class RecordingSink final : public KeySink {
 public:
  // A target that names its key and player, for tables made by tests.
  static uint16_t TargetFor(uint16_t key, Player player) {
    return static_cast<uint16_t>(key ^ (player == Player::One ? 0x4000 : 0x8000));
  }

  void SendTarget(const KeyEvent& typed, Player player, uint16_t target) override {
    Calls.push_back({typed.VirtualKey, player == Player::One, typed.Pressed, typed.Side});
    Targets.push_back(target);
    Players.push_back(player);
  }
  void ReleaseKeysOf(uint32_t keyboard) override { Released.push_back(keyboard); }
  std::vector<SendCall> Calls;
  std::vector<uint16_t> Targets;
  std::vector<Player> Players;     // whose table each went through
  std::vector<uint32_t> Released;  // keyboards whose keys were let go
};
