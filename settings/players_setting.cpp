/*
 * Looks "players" up twice: the line gives the place and the written text for messages, the value
 * gives the number to check.
 */
#include "players_setting.h"

#include <optional>
#include <string_view>

#include "integer_text.h"
#include "player.h"

PlayersSetting ReadPlayersSetting(const IniFile& ini) {
  PlayersSetting players;
  const std::optional<IniKeyLine> line = ini.KeyLine("settings", "players");
  // A line without "=" gives the lookup nothing: the review says so.
  if (!line || !line->HasValue) return players;
  players.Stated = true;
  players.Line = line->Line;
  players.Key = std::string(line->Key);
  players.Value = std::string(line->Value);
  int32_t number = 0;
  // "players=4" sets Count to 4; "players=9" is a number but above the limit, so it is refused and
  // Count keeps its default of 2.
  const std::optional<std::string_view> value = ini.Value("settings", "players");
  if (value && ReadIntegerText(*value, number) && number >= FewestPlayers &&
      number <= static_cast<int32_t>(MaxPlayers)) {
    players.Count = static_cast<uint8_t>(number);
  } else {
    players.Refused = true;
  }
  return players;
}
