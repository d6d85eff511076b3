#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "key_sink.h"
#include "player.h"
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

// A key the router sent: the typed key, whose table it went through, whether
// it went down, and its side. The sink is not told whose table it was: the
// tables that tests make send targets that name their player.
struct SendCall {
  uint16_t Key;
  std::optional<Player> Table;  // none: the target names no player's table
  bool KeyDown;
  KeySide Side = KeySide::Left;
  bool operator==(const SendCall& o) const {
    return Key == o.Key && Table == o.Table && KeyDown == o.KeyDown && Side == o.Side;
  }
};

inline std::ostream& operator<<(std::ostream& os, const SendCall& c) {
  os << "SendTarget(" << c.Key << ", ";
  if (c.Table) {
    os << "player " << NumberOf(*c.Table) << "'s table";
  } else {
    os << "no player's table";
  }
  return os << ", " << (c.KeyDown ? "down" : "up") << (c.Side == KeySide::Right ? ", right" : "") << ")";
}

// Keeps what the router sends: the typed key, whose table it went through,
// whether it went down, its side, and the target apart.
class RecordingSink final : public KeySink {
 public:
  // A target that names its key and the player whose table sends it: the
  // key with the player's number in its top four bits flipped.
  static uint16_t TargetFor(uint16_t key, Player player) {
    return static_cast<uint16_t>(key ^ (NumberOf(player) << 12));
  }
  // The player whose table sent `target` for `key`, as TargetFor made it.
  static std::optional<Player> TableOf(uint16_t key, uint16_t target) {
    const unsigned flipped = static_cast<unsigned>(key ^ target);
    const unsigned number = flipped >> 12;
    if ((flipped & 0x0FFF) != 0 || number < 1 || number > MaxPlayers) return std::nullopt;
    return PlayerAt(number - 1);
  }

  void SendTarget(const KeyEvent& typed, uint16_t target) override {
    Calls.push_back({typed.VirtualKey, TableOf(typed.VirtualKey, target), typed.Pressed, typed.Side});
    Targets.push_back(target);
  }
  void ReleaseKeysOf(uint32_t keyboard) override { Released.push_back(keyboard); }
  std::vector<SendCall> Calls;
  std::vector<uint16_t> Targets;
  std::vector<uint32_t> Released;  // keyboards whose keys were let go
};
