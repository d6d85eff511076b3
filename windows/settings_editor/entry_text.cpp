/*
 * Builds the editor's display lines as strings from the values passed in, keeping nothing between
 * calls.
 */
#include "entry_text.h"

#include "key_names.h"
#include "shown_text.h"

namespace {

// The program reads this many entries of a section.
constexpr std::size_t ReadEntries = 32;

}  // namespace

std::string EntryLine(const SettingsEntry& entry, std::size_t index) {
  std::string line = std::to_string(index + 1) + ". ";
  if (entry.Refused) {
    line += QuotedShownText(entry.SourceText) + " -> " + QuotedShownText(entry.TargetText) +
            "  (refused: the program stops with an error box)";
    return line;
  }
  line += DescribeKey(entry.Source) + " -> " + DescribeKey(entry.Target);
  if (entry.Target == 0) line += "  (sends nothing)";
  // The index counts from 0, so index 32, shown as entry 33, is the first past the limit. One
  // reason at most is given: position comes before a missing key, and that before a duplicate.
  if (index >= ReadEntries) {
    line += "  (no effect: only the first 32 entries are read)";
  } else if (entry.Source == 0) {
    line += "  (no effect: no key typed)";
  } else if (!entry.TakesEffect) {
    line += "  (no effect: an earlier entry has this key)";
  }
  return line;
}

std::string FindingLine(const SettingsFinding& finding) {
  if (finding.Line <= 0) return finding.Message;
  return "Line " + std::to_string(finding.Line) + ": " + finding.Message;
}

std::string LastKeyLine(uint16_t typed, uint16_t toSend) {
  std::string line = "Last key pressed: " + DescribeKey(typed);
  // A right Shift arrives as 16 but is sent as 161, so both are shown; a letter has one code.
  if (toSend != typed) line += "; to send it as this side: " + DescribeKey(toSend);
  return line;
}
