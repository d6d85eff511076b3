/*
 * Writes the pad part of a settings check as text: the "grab" line, two pad tables, the findings,
 * and a closing note when a text would be refused. FormatPadCheck parses the bytes once and hands
 * the parsed file to the formatter and the reviewer, which each read the entries they need. The
 * reviewer only collects findings, so those of both sections can be put in line order before they
 * are printed.
 */
#include "pad_review.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "ini_file.h"
#include "key_maps.h"
#include "key_names.h"
#include "pad_control_names.h"
#include "pad_entries.h"
#include "settings_entries.h"

namespace {

struct PadFinding {
  int Line;
  std::string Message;
};

std::string LineRef(int line) { return "line " + std::to_string(line); }

// A refused key has the code 0, which would hide what was written, so its text is quoted instead
// of a key name.
std::string Side(const PadEntry& entry) {
  return entry.SourceRefused ? "\"" + entry.SourceText + "\" (no number)" : DescribeKey(entry.Source);
}

std::string Control(const PadEntry& entry) {
  return entry.ControlRefused ? "\"" + entry.ControlText + "\" (no pad control)" : PadControlName(entry.Control);
}

// The first reason that fits is the answer, so the order matters. An entry past the last slot is
// called never read even if its text is bad, and key 0 is tested before the repeat because
// TakesEffect is false for both.
std::string Effect(const std::vector<PadEntry>& entries, std::size_t slot) {
  const PadEntry& entry = entries[slot];
  if (slot >= KeyMapSlots) return "never read: past slot " + std::to_string(KeyMapSlots);
  if (entry.Refused) return "refused: the program ends";
  if (entry.Source == 0) return "never typed";
  if (!entry.TakesEffect) return "never counts: the key is on an earlier line";
  return "takes effect";
}

// The control that pushes the same stick or d-pad the other way; None for
// a button or a trigger.
PadControl Opposite(PadControl control) {
  using C = PadControl;
  switch (control) {
    case C::DpadUp: return C::DpadDown;
    case C::DpadDown: return C::DpadUp;
    case C::DpadLeft: return C::DpadRight;
    case C::DpadRight: return C::DpadLeft;
    case C::LeftStickUp: return C::LeftStickDown;
    case C::LeftStickDown: return C::LeftStickUp;
    case C::LeftStickLeft: return C::LeftStickRight;
    case C::LeftStickRight: return C::LeftStickLeft;
    case C::RightStickUp: return C::RightStickDown;
    case C::RightStickDown: return C::RightStickUp;
    case C::RightStickLeft: return C::RightStickRight;
    case C::RightStickRight: return C::RightStickLeft;
    default: return C::None;
  }
}

// Takes each entry through the checks from the gravest to the mildest, and leaves it as soon as a
// result makes the later checks pointless.
void ReviewPadSection(const IniFile& ini, bool isPad1, std::vector<PadFinding>& findings) {
  const char* section = PadSectionName(isPad1);
  const std::string label = std::string("[") + section + "]";
  const std::vector<PadEntry> entries = ReadPadEntries(ini, isPad1);
  const std::vector<SettingsEntry> keys = ReadSettingsEntries(ini, isPad1);
  for (std::size_t slot = 0; slot < entries.size(); ++slot) {
    const PadEntry& entry = entries[slot];
    // Slots count from 0 and the messages from 1: the 33rd entry has slot 32 and is named entry
    // 33.
    if (slot >= KeyMapSlots) {
      findings.push_back({entry.Line, "entry " + std::to_string(slot + 1) + " of " + label +
                                          ": the program reads only the first " + std::to_string(KeyMapSlots)});
      continue;
    }
    // The two sides are tested independently, so a line with a bad key and a bad control gets two
    // findings, key first.
    if (entry.SourceRefused) findings.push_back({entry.Line, "Cant convert this number: " + entry.SourceText});
    if (entry.ControlRefused) {
      findings.push_back({entry.Line, entry.ControlText.empty()
                                          ? std::string("no pad control given")
                                          : "no pad control named " + entry.ControlText +
                                                " (a, b, x, y, lb, rb, lt, rt, back, start, guide, ls, rs, "
                                                "dpad-up, ls-left, rs-down, ...)"});
    }
    // A refused entry has its findings by now, and key 0 is never typed, so neither can repeat or
    // clash with another key.
    if (entry.Refused || entry.Source == 0) continue;
    if (!entry.TakesEffect) {
      // The search stops at this entry at the latest, since it matches itself, so the result can
      // be used without a test against end().
      const auto first = std::find_if(entries.begin(), entries.end(),
                                      [&](const PadEntry& e) { return e.Source == entry.Source; });
      std::string message = DescribeKey(entry.Source) + " again in " + label + ": this line never counts, " +
                            LineRef(first->Line) + " does";
      // With a key on "dpad-up" first and on "dpad-down" later, the opposite of the first is the
      // second, and the note is added. The None test keeps a button, which has no opposite, from
      // counting as half of such a pair.
      if (Opposite(first->Control) == entry.Control && entry.Control != PadControl::None)
        message += " (the key cannot push " + std::string(PadControlName(entry.Control)) + " and " +
                   PadControlName(first->Control) + " both)";
      findings.push_back({entry.Line, message});
      continue;
    }
    // The same player's key table: the key then sends its key and works the
    // pad at once, which a game rarely wants.
    for (std::size_t k = 0; k < keys.size() && k < KeyMapSlots; ++k) {
      // Only a key table entry that takes effect and has a target other than 0 sends something, so
      // only that one can clash with the pad.
      if (keys[k].TakesEffect && keys[k].Source == entry.Source && keys[k].Target != 0) {
        findings.push_back({entry.Line, DescribeKey(entry.Source) + " is also in [" + PlayerSectionName(isPad1) +
                                            "] (" + LineRef(keys[k].Line) + "): it sends " +
                                            DescribeKey(keys[k].Target) + " and works " +
                                            PadControlName(entry.Control) + " at once"});
        break;
      }
    }
  }
  // This concerns the section as a whole and is pinned to its first entry; the test for an empty
  // table also keeps front() valid.
  if (!isPad1 && !entries.empty() && !ReadAskPlayer2(ini)) {
    findings.push_back({entries.front().Line, "askplayer2 is not 1: the keys of every keyboard but player 1's "
                                              "work player 2's pad"});
  }
}

void FormatPadTable(const IniFile& ini, bool isPad1, std::string& out) {
  out += std::string("\n[") + PadSectionName(isPad1) + "] " + (isPad1 ? "player 1" : "player 2") + "'s pad\n";
  const std::vector<PadEntry> entries = ReadPadEntries(ini, isPad1);
  if (entries.empty()) out += "  no entries: no pad for this player\n";
  // Runs past the last slot on purpose: surplus entries are listed too, and Effect says that they
  // are never read.
  for (std::size_t slot = 0; slot < entries.size(); ++slot) {
    const PadEntry& entry = entries[slot];
    out += "  slot " + std::to_string(slot + 1) + ", " + LineRef(entry.Line) + ": " + Side(entry) + " -> " +
           Control(entry) + "  [" + Effect(entries, slot) + "]\n";
  }
}

}  // namespace

std::string FormatPadCheck(const std::string& fileBytes) {
  const IniFile ini(fileBytes);
  std::string out = ReadGrab(ini) ? "\ngrab = 1: a claimed keyboard is the program's alone once its keys are up\n"
                                  : "\ngrab = 0: every keyboard's keys also reach the system as typed\n";
  FormatPadTable(ini, true, out);
  FormatPadTable(ini, false, out);
  std::vector<PadFinding> findings;
  ReviewPadSection(ini, true, findings);
  ReviewPadSection(ini, false, findings);
  // Findings of one line must keep the order they were made in, such as key before control, which
  // a plain sort would not promise.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const PadFinding& a, const PadFinding& b) { return a.Line < b.Line; });
  if (findings.empty()) {
    out += "\nNo pad findings.\n";
  } else {
    out += "\n" + std::to_string(findings.size()) + (findings.size() == 1 ? " pad finding:\n" : " pad findings:\n");
    for (const PadFinding& finding : findings) out += "  " + LineRef(finding.Line) + ": " + finding.Message + "\n";
  }
  if (PadSettingsWouldBeRefused(fileBytes)) out += "\nKeyforker for Linux would report each refused text and end.\n";
  return out;
}

bool PadSettingsWouldBeRefused(const std::string& fileBytes) {
  const IniFile ini(fileBytes);
  for (const bool isPad1 : {true, false}) {
    const std::vector<PadEntry> entries = ReadPadEntries(ini, isPad1);
    // A bad text past the last slot ends nothing, so it must not count here either.
    for (std::size_t slot = 0; slot < entries.size() && slot < KeyMapSlots; ++slot)
      if (entries[slot].Refused) return true;
  }
  return false;
}
