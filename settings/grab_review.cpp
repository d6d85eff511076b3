/*
 * For each claiming player, looks up every key of a short list in the key table, then in the pad
 * table if the first gave nothing. A match becomes one finding at the line of the entry that takes
 * the key.
 */
#include "grab_review.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "entry_effect.h"
#include "finding_text.h"
#include "key_names.h"
#include "routing_state.h"

namespace {

struct UsualKey {
  uint16_t Code;
  const char* Lost;  // what the player's keyboard can no longer type
};

// Each code is looked up by itself, so a player whose table takes both 17 and 67 gets two
// findings.
constexpr UsualKey UsualKeys[] = {
    {9, "Alt+Tab"},
    {17, "Ctrl+C or any other Control shortcut"},
    {18, "Alt+Tab, Alt+F4 or any other Alt shortcut"},
    {27, "Esc (to leave a menu or a full screen)"},
    {67, "Ctrl+C"},
};

}  // namespace

std::vector<SettingsFinding> ReviewKeysGrabTakes(const ParsedSettings& settings, const SettingsProgram& program) {
  std::vector<SettingsFinding> findings;
  if (!program.ReadsGrab || !settings.Grab) return findings;
  // Only a claimed keyboard is taken: those that play as a player without a
  // claim never are.
  const std::size_t claiming = ClaimingPlayers(settings.Routing.AskPlayer2, settings.Routing.Players);
  // With AskPlayer2 off the count is 1, so only player 1's tables are searched, even when eight
  // play.
  for (std::size_t index = 0; index < claiming; ++index) {
    const Player player = PlayerAt(index);
    for (const UsualKey& usual : UsualKeys) {
      int line = 0;
      bool inPadTable = false;
      for (const SettingsEntry& entry : settings.KeyEntries(player)) {
        // The loop runs on after a match: if several entries qualified, the last would give the
        // line.
        if (entry.Source == usual.Code && KeyEntryTakesKey(entry, program)) line = entry.Line;
      }
      if (line == 0) {
        for (const PadEntry& entry : settings.PadEntries(player)) {
          if (entry.Source == usual.Code && PadEntryTakesKey(entry, program)) line = entry.Line;
        }
        // Reached only when the key table had no match, so a line found here is the pad table's.
        inPadTable = line != 0;
      }
      if (line == 0) continue;
      findings.push_back({line, SettingsFindingKind::GrabTakesUsualKey,
                          "with grab, " + DescribeKey(usual.Code) + " on " + PlayerLabel(player) +
                              "'s keyboard goes out only as the table says: that keyboard can no longer type " +
                              usual.Lost +
                              "; Ctrl+C in the terminal from a keyboard not kept to a player, or SIGTERM, "
                              "still ends keyforker",
                          inPadTable});
    }
  }
  return findings;
}
