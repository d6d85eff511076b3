#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "player.h"

// The items of the "Players:" drop-down, in its order: first the file
// without a "players" line, where two play and askplayer2 decides whether
// player 2 is asked, then "players=2" to "players=8".
constexpr int UnstatedPlayersItem = 0;
constexpr int PlayersItemCount = static_cast<int>(MaxPlayers);

// The item that writes "players=count".
constexpr int PlayersItemOf(std::size_t count) { return static_cast<int>(count) - 1; }

// The count an item writes; none for the first.
inline std::optional<std::size_t> PlayersOfItem(int item) {
  if (item <= UnstatedPlayersItem || item >= PlayersItemCount) return std::nullopt;
  return static_cast<std::size_t>(item) + 1;
}

inline std::wstring PlayersItemText(int item) {
  return item == UnstatedPlayersItem ? std::wstring(L"2 (askplayer2 decides)") : std::to_wstring(item + 1);
}
