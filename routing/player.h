#pragma once

#include <cstddef>
#include <cstdint>

// Up to eight players, each on a keyboard of their own.
constexpr std::size_t MaxPlayers = 8;

// A player, by place: One is player 1.
enum class Player : uint8_t { One, Two, Three, Four, Five, Six, Seven, Eight };

constexpr std::size_t IndexOf(Player player) { return static_cast<std::size_t>(player); }
constexpr Player PlayerAt(std::size_t index) { return static_cast<Player>(index); }
// The number the prompts and notices call a player by.
constexpr int NumberOf(Player player) { return static_cast<int>(player) + 1; }

// Some of the players, as a change of keyboards concerns them.
struct PlayerSet {
  uint8_t Mask = 0;
  bool Any() const { return Mask != 0; }
  bool Has(Player player) const { return (Mask >> IndexOf(player) & 1u) != 0; }
  void Add(Player player) { Mask = static_cast<uint8_t>(Mask | 1u << IndexOf(player)); }
};
