/*
 * Lays a parsed settings file and its findings out as one text, in the order players, key tables,
 * key findings, "grab", pad tables, pad findings. The SettingsProgram decides which of the later
 * parts appear and how an entry's effect is worded. Helpers append to one shared string, so the
 * order of the calls in FormatSettingsCheck is the order of the output. The overloads that take
 * bytes parse and review them first, then use the same path.
 */
#include "settings_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "control_characters.h"
#include "finding_text.h"
#include "key_maps.h"
#include "key_names.h"
#include "pad_control_names.h"
#include "shown_text.h"

namespace {

std::string DescribeSide(std::string_view text, uint16_t code, bool refused) {
  return refused ? QuotedShownText(text) + " (no number)" : DescribeKey(code);
}

// Gives the first reason that fits. Refusal comes before everything but the slot limit, and the
// program's own limits come before "takes effect", because TakesEffect knows only the table and
// not which keys this program can read or send.
std::string EntryEffect(const std::vector<SettingsEntry>& entries, std::size_t slot, const SettingsProgram& program) {
  const SettingsEntry& entry = entries[slot];
  if (slot >= KeyMapSlots) return "not read: only the first " + std::to_string(KeyMapSlots) + " entries are";
  if (entry.Refused) return std::string("refused: ") + program.RefusedEntryEffect;
  if (entry.TakesEffect && !program.ReadsTypedKey(entry.Source)) return "does nothing: the typed key never arrives";
  // Target 0 is left out of this test, so an entry that sends no key can still be said to take
  // effect.
  if (entry.TakesEffect && entry.Target != 0 && program.WhyKeyIsNeverSent(entry.Target) != nullptr)
    return "does nothing: the key to send is never sent";
  if (entry.TakesEffect) return "takes effect";
  if (entry.Source == 0) return "does nothing: no key typed";
  // Finds the slot that wins over this one: if slots 1 and 3 hold the same key, the text for slot
  // 3 names slot 1.
  for (std::size_t earlier = 0; earlier < slot; ++earlier) {
    if (entries[earlier].Source == entry.Source) return "never counts: slot " + std::to_string(earlier + 1) + " has this key";
  }
  return "never counts";
}

void FormatKeyTable(const ParsedSettings& settings, Player player, const SettingsProgram& program, std::string& out) {
  out += "\n" + SectionLabel(PlayerSectionName(player)) + " " + PlayerLabel(player) + "\n";
  const std::vector<SettingsEntry>& entries = settings.KeyEntries(player);
  if (entries.empty()) out += "  no entries\n";
  // Lists every entry, also those past the last slot, so that each line of the section is
  // accounted for with its reason.
  for (std::size_t slot = 0; slot < entries.size(); ++slot) {
    const SettingsEntry& entry = entries[slot];
    out += "  slot " + std::to_string(slot + 1) + ", " + LineRef(entry.Line) + ": " +
           DescribeSide(entry.SourceText, entry.Source, entry.SourceRefused) + " -> " +
           DescribeSide(entry.TargetText, entry.Target, entry.TargetRefused) +
           "  [" + EntryEffect(entries, slot, program) + "]\n";
  }
}

std::string PadSide(const PadEntry& entry) {
  return entry.SourceRefused ? QuotedShownText(entry.SourceText) + " (no number)" : DescribeKey(entry.Source);
}

std::string PadControlSide(const PadEntry& entry) {
  return entry.ControlRefused ? QuotedShownText(entry.ControlText) + " (no pad control)"
                              : PadControlName(entry.Control);
}

// The repeat is tested last but one. A repeated key that this program cannot read is therefore
// called a repeat, while its first entry is said never to arrive.
std::string PadEntryEffect(const std::vector<PadEntry>& entries, std::size_t slot, const SettingsProgram& program) {
  const PadEntry& entry = entries[slot];
  if (slot >= KeyMapSlots) return "never read: past slot " + std::to_string(KeyMapSlots);
  if (entry.Refused) return "refused: the program ends";
  if (entry.Source == 0) return "never typed";
  if (entry.TakesEffect && !program.ReadsTypedKey(entry.Source)) return "does nothing: the typed key never arrives";
  if (!entry.TakesEffect) return "never counts: the key is on an earlier line";
  return "takes effect";
}

void FormatPadTable(const ParsedSettings& settings, Player player, const SettingsProgram& program, std::string& out) {
  out += "\n" + SectionLabel(PadSectionName(player)) + " " + PlayerLabel(player) + "'s pad\n";
  const std::vector<PadEntry>& entries = settings.PadEntries(player);
  if (entries.empty()) out += "  no entries: no pad for this player\n";
  for (std::size_t slot = 0; slot < entries.size(); ++slot) {
    const PadEntry& entry = entries[slot];
    out += "  slot " + std::to_string(slot + 1) + ", " + LineRef(entry.Line) + ": " + PadSide(entry) + " -> " +
           PadControlSide(entry) + "  [" + PadEntryEffect(entries, slot, program) + "]\n";
  }
}

// The findings about the pad tables, or about the rest.
std::vector<SettingsFinding> FindingsAbout(const std::vector<SettingsFinding>& findings, bool pads) {
  // Keeps the findings in the order they came in, so each of the two lists is sorted if the whole
  // was.
  std::vector<SettingsFinding> some;
  std::copy_if(findings.begin(), findings.end(), std::back_inserter(some),
               [&](const SettingsFinding& f) { return f.AboutPads == pads; });
  return some;
}

// How the players are asked for their keyboards.
std::string PlayersLine(const ParsedSettings& settings) {
  // A stated and accepted count wins, then a refused one, and "askplayer2" speaks only when
  // "players" is not stated. With "players=3" the text names players 1 to 3.
  if (settings.Players.Stated && !settings.Players.Refused) {
    return "players = " + std::to_string(settings.Routing.Players) + ": players 1 to " +
           std::to_string(settings.Routing.Players) +
           " each press RETURN on a keyboard of their own; a keyboard takes one place only\n";
  }
  if (settings.Players.Refused)
    return "players = " + ShownText(settings.Players.Value) + ": refused, players are 2 to 8\n";
  return settings.AskPlayer2
             ? "askplayer2 = 1: player 2 presses RETURN on a keyboard of their own\n"
             : "askplayer2 = 0: player 2 is not asked; every keyboard but player 1's is player 2's\n";
}

// `what` names one finding: "finding" or "pad finding".
void FormatFindings(const std::vector<SettingsFinding>& findings, const std::string& what, std::string& out) {
  if (findings.empty()) {
    out += "\nNo " + what + "s.\n";
    return;
  }
  // One finding gives "1 finding:" and two give "2 findings:"; `what` must therefore be a singular
  // that takes a plain "s".
  out += "\n" + std::to_string(findings.size()) + " " + what + (findings.size() == 1 ? ":\n" : "s:\n");
  for (const SettingsFinding& finding : findings) {
    out += "  " + (finding.Line == 0 ? std::string("file") : LineRef(finding.Line)) + ": " + finding.Message + "\n";
  }
}

}  // namespace

std::string FormatSettingsCheck(const ParsedSettings& settings, const std::vector<SettingsFinding>& findings,
                                const SettingsProgram& program) {
  std::string out = PlayersLine(settings);
  for (std::size_t index = 0; index < settings.Routing.Players; ++index)
    FormatKeyTable(settings, PlayerAt(index), program, out);
  const std::vector<SettingsFinding> keyFindings = FindingsAbout(findings, false);
  FormatFindings(keyFindings, "finding", out);
  // Asks about the key findings alone, so a refused pad text does not bring up this ending; the
  // pad part asks for itself further down.
  if (SettingsWouldBeRefused(keyFindings)) out += "\n" + std::string(program.RefusedEnding) + "\n";

  if (program.ReadsGrab) {
    out += settings.Grab ? "\ngrab = 1: a claimed keyboard is the program's alone once its keys are up\n"
                         : "\ngrab = 0: every keyboard's keys also reach the system as typed\n";
  }
  // For a program that reads no pad tables, findings about pads are left out along with the
  // tables, even if the caller passed some.
  if (program.ReadsPads) {
    for (std::size_t index = 0; index < settings.Routing.Players; ++index)
      FormatPadTable(settings, PlayerAt(index), program, out);
    const std::vector<SettingsFinding> padFindings = FindingsAbout(findings, true);
    FormatFindings(padFindings, "pad finding", out);
    if (SettingsWouldBeRefused(padFindings)) out += "\nKeyforker for Linux would report each refused text and end.\n";
  }
  // Done once on the finished text, so it covers what came from the file in tables and findings
  // alike.
  return program.EscapesControlCharacters ? EscapeControlCharacters(out) : out;
}

std::string FormatSettingsCheck(const std::string& fileBytes) {
  return FormatSettingsCheck(fileBytes, WindowsSettingsProgram());
}

std::string FormatSettingsCheck(const std::string& fileBytes, const SettingsProgram& program) {
  const ParsedSettings settings(fileBytes);
  // The review and the layout must get the same program, or the findings could contradict the
  // effects shown in the tables.
  return FormatSettingsCheck(settings, ReviewSettings(settings, program), program);
}
