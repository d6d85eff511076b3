#include "settings_review.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "control_characters.h"
#include "ini_file.h"
#include "integer_text.h"
#include "key_code.h"
#include "key_maps.h"
#include "key_names.h"
#include "refused_text.h"
#include "settings_entries.h"

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string LineRef(int line) { return "line " + std::to_string(line); }

std::string PlayerLabel(bool isPlayer1) { return isPlayer1 ? "player 1" : "player 2"; }

std::string SectionLabel(std::string_view section) { return "[" + std::string(section) + "]"; }

class Findings {
 public:
  void Add(int line, SettingsFindingKind kind, std::string message) {
    list_.push_back({line, kind, std::move(message)});
  }

  std::vector<SettingsFinding> InFileOrder() && {
    std::stable_sort(list_.begin(), list_.end(),
                     [](const SettingsFinding& a, const SettingsFinding& b) { return a.Line < b.Line; });
    return std::move(list_);
  }

 private:
  std::vector<SettingsFinding> list_;
};

// The text before the first blank or ";" of a value, when the value goes on
// after it: the number that the writer meant, followed by a comment.
std::optional<std::string_view> NumberBeforeMoreText(std::string_view value) {
  const std::size_t end = value.find_first_of(" \t;");
  if (end == 0 || end == std::string_view::npos) return std::nullopt;
  int32_t number = 0;
  if (!ReadIntegerText(value.substr(0, end), number)) return std::nullopt;
  return value.substr(0, end);
}

bool SameLetters(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

void ReviewAskPlayer2(const IniFile& ini, Findings& findings) {
  const std::optional<IniKeyLine> counted = ini.KeyLine("settings", "askplayer2");
  if (!counted) return;
  const std::string notAsked = ": player 2 is not asked for a keyboard of their own";
  const std::optional<std::string_view> value = ini.Value("settings", "askplayer2");
  int32_t number = 0;
  if (!value) {
    findings.Add(counted->Line, SettingsFindingKind::AskPlayer2NotNumber, "askplayer2 has no \"=\"" + notAsked);
  } else if (!ReadIntegerText(*value, number)) {
    if (const std::optional<std::string_view> meant = NumberBeforeMoreText(*value)) {
      findings.Add(counted->Line, SettingsFindingKind::TextAfterValue,
                   "askplayer2 reads as no number because of the text after " + Quoted(*meant) + notAsked +
                       "; keep a comment on a line of its own");
    } else {
      findings.Add(counted->Line, SettingsFindingKind::AskPlayer2NotNumber,
                   "askplayer2 " + Quoted(*value) + " is no number" + notAsked + " (1 asks)");
    }
  }
  for (const IniKeyLine& line : ini.SectionLines("settings")) {
    // Only a line of the same letters can be found by the name; the lookup
    // has the last word.
    if (line.Line == counted->Line || !SameLetters(TrimKeyCodeText(line.Key), "askplayer2")) continue;
    const std::optional<IniKeyLine> first = ini.KeyLine("settings", line.Key);
    if (first && first->Line == counted->Line) {
      findings.Add(line.Line, SettingsFindingKind::RepeatedKey,
                   "askplayer2 again: this line is never read, only " + LineRef(counted->Line) + " counts");
    }
  }
}

void ReviewRepeatedSections(const IniFile& ini, Findings& findings) {
  for (const char* section : {"settings", "player1", "player2"}) {
    const std::vector<int> headers = ini.SectionHeaderLines(section);
    for (std::size_t i = 1; i < headers.size(); ++i) {
      findings.Add(headers[i], SettingsFindingKind::RepeatedSection,
                   SectionLabel(section) + " again: this section is never read, only the one on " +
                       LineRef(headers[0]) + " is");
    }
  }
}

struct SentKey {
  bool IsPlayer1;
  uint16_t Source, Target;
  int Line;
};

// Reviews one player's section and returns its entries that take effect.
std::vector<SentKey> ReviewPlayerSection(const IniFile& ini, bool isPlayer1, const SettingsProgram& program,
                                        Findings& findings) {
  const char* section = PlayerSectionName(isPlayer1);
  const std::vector<IniKeyLine> lines = ini.SectionLines(section);
  const std::vector<IniKeyValue> keys = ini.KeyValues(section);
  const std::vector<SettingsEntry> entries = ReadSettingsEntries(ini, isPlayer1);

  bool emptyingLineFound = false;
  for (const IniKeyLine& line : lines) {
    if (line.IsComment) continue;
    if (!line.HasValue) {
      findings.Add(line.Line, SettingsFindingKind::LineWithoutEquals, "no \"=\": the program skips this line");
    } else if (keys.empty() && !emptyingLineFound) {
      emptyingLineFound = true;
      findings.Add(line.Line, SettingsFindingKind::SectionEmptied,
                   "nothing before \"=\" in the first entry: the program reads all of " + SectionLabel(section) +
                       " as empty");
    }
  }

  std::vector<SentKey> sent;
  for (std::size_t slot = 0; slot < keys.size(); ++slot) {
    const IniKeyLine& key = keys[slot].Key;
    const SettingsEntry& entry = entries[slot];
    if (slot >= KeyMapSlots) {
      findings.Add(key.Line, SettingsFindingKind::BeyondLastSlot,
                   "entry " + std::to_string(slot + 1) + " of " + SectionLabel(section) +
                       ": the program reads only the first " + std::to_string(KeyMapSlots));
      continue;
    }

    const std::string_view value = keys[slot].Value;
    if (entry.SourceRefused) {
      findings.Add(key.Line, SettingsFindingKind::RefusedText,
                   RefusedTextMessage({section, entry.Key, entry.Value, entry.Line, entry.SourceText}));
    }
    if (entry.TargetRefused) {
      findings.Add(key.Line, SettingsFindingKind::RefusedText,
                   RefusedTextMessage({section, entry.Key, entry.Value, entry.Line, entry.TargetText}));
    }
    const bool sourceRefused = entry.SourceRefused;

    const std::string_view unreadSource = UnreadKeyCodeText(key.Key);
    if (!unreadSource.empty()) {
      findings.Add(key.Line, SettingsFindingKind::TextAfterValue,
                   "only 16 digits after \"0x\" are read: " + Quoted(unreadSource) + " in the typed key is ignored");
    }
    const std::string_view unreadTarget =
        TrimKeyCodeText(value.size() > TargetTextLength ? value.substr(TargetTextLength) : std::string_view());
    if (!unreadTarget.empty()) {
      findings.Add(key.Line, SettingsFindingKind::TextAfterValue,
                   "only the first " + std::to_string(TargetTextLength) + " characters of the key sent are read: " +
                       Quoted(unreadTarget) + " is ignored");
    }

    const std::optional<IniKeyLine>& first = keys[slot].ValueLine;
    if (first && first->Line != key.Line) {
      findings.Add(key.Line, SettingsFindingKind::RepeatedKey,
                   Quoted(key.Key) + " is on " + LineRef(first->Line) +
                       " already: the value of this line is never read, and this entry never counts");
    } else if (!sourceRefused && entry.Source != 0 && !entry.TakesEffect) {
      for (std::size_t earlier = 0; earlier < slot; ++earlier) {
        if (entries[earlier].Source != entry.Source) continue;
        findings.Add(key.Line, SettingsFindingKind::RepeatedKey,
                     DescribeKey(entry.Source) + " is typed on " + LineRef(entries[earlier].Line) +
                         " already: this entry never counts");
        break;
      }
    }

    if (!sourceRefused) {
      if (const char* why = program.WhyTypedKeyNeverArrives(entry.Source)) {
        findings.Add(key.Line, SettingsFindingKind::TypedKeyNeverArrives,
                     "typed key " + DescribeKey(entry.Source) + " never arrives: " + why);
      }
    }
    const char* neverSent = entry.TargetRefused || entry.Target == 0 ? nullptr : program.WhyKeyIsNeverSent(entry.Target);
    if (neverSent != nullptr) {
      findings.Add(key.Line, SettingsFindingKind::KeyNeverSent,
                   "key to send " + DescribeKey(entry.Target) + " is never sent: " + neverSent);
    }
    if (entry.TakesEffect && entry.Target != 0 && neverSent == nullptr && program.ReadsTypedKey(entry.Source))
      sent.push_back({isPlayer1, entry.Source, entry.Target, entry.Line});
  }
  return sent;
}

void ReviewKeysSent(const std::vector<SentKey>& player1, const std::vector<SentKey>& player2,
                    const SettingsProgram& program, Findings& findings) {
  std::vector<SentKey> all(player1);
  all.insert(all.end(), player2.begin(), player2.end());
  for (const SentKey& entry : all) {
    if (const uint16_t twin = program.PlainTwinOfExtendedKey(entry.Target)) {
      findings.Add(entry.Line, SettingsFindingKind::ExtendedKeySent,
                   DescribeKey(entry.Target) + " is sent without the extended mark: a game that reads scan codes may "
                   "take it for " + DescribeKey(twin));
    }
    for (const SentKey& typer : all) {
      if (typer.Source != entry.Target) continue;
      findings.Add(entry.Line, SettingsFindingKind::SentKeyAlsoTyped,
                   DescribeKey(entry.Target) + " is sent here and typed by " + PlayerLabel(typer.IsPlayer1) + " on " +
                       LineRef(typer.Line) + ": the game cannot tell the two apart");
      break;
    }
  }
  for (const SentKey& second : player2) {
    for (const SentKey& first : player1) {
      if (first.Target != second.Target) continue;
      const SentKey& later = first.Line > second.Line ? first : second;
      const SentKey& earlier = first.Line > second.Line ? second : first;
      findings.Add(later.Line, SettingsFindingKind::SameKeySentByBoth,
                   "both players send " + DescribeKey(second.Target) + ": here and on " + LineRef(earlier.Line) +
                       ", so the game cannot tell whose key it was");
      break;
    }
  }
}

std::string DescribeSide(std::string_view text, uint16_t code, bool refused) {
  return refused ? Quoted(text) + " (no number)" : DescribeKey(code);
}

std::string EntryEffect(const std::vector<SettingsEntry>& entries, std::size_t slot, const SettingsProgram& program) {
  const SettingsEntry& entry = entries[slot];
  if (slot >= KeyMapSlots) return "not read: only the first " + std::to_string(KeyMapSlots) + " entries are";
  if (entry.Refused) return std::string("refused: ") + program.RefusedEntryEffect;
  if (entry.TakesEffect && !program.ReadsTypedKey(entry.Source)) return "does nothing: the typed key never arrives";
  if (entry.TakesEffect && entry.Target != 0 && program.WhyKeyIsNeverSent(entry.Target) != nullptr)
    return "does nothing: the key to send is never sent";
  if (entry.TakesEffect) return "takes effect";
  if (entry.Source == 0) return "does nothing: no key typed";
  for (std::size_t earlier = 0; earlier < slot; ++earlier) {
    if (entries[earlier].Source == entry.Source) return "never counts: slot " + std::to_string(earlier + 1) + " has this key";
  }
  return "never counts";
}

void FormatTable(const IniFile& ini, bool isPlayer1, const SettingsProgram& program, std::string& out) {
  out += "\n" + SectionLabel(PlayerSectionName(isPlayer1)) + " " + PlayerLabel(isPlayer1) + "\n";
  const std::vector<SettingsEntry> entries = ReadSettingsEntries(ini, isPlayer1);
  if (entries.empty()) out += "  no entries\n";
  for (std::size_t slot = 0; slot < entries.size(); ++slot) {
    const SettingsEntry& entry = entries[slot];
    out += "  slot " + std::to_string(slot + 1) + ", " + LineRef(entry.Line) + ": " +
           DescribeSide(entry.SourceText, entry.Source, entry.SourceRefused) + " -> " +
           DescribeSide(entry.TargetText, entry.Target, entry.TargetRefused) +
           "  [" + EntryEffect(entries, slot, program) + "]\n";
  }
}

}  // namespace

std::vector<SettingsFinding> ReviewSettings(const std::string& fileBytes) {
  return ReviewSettings(fileBytes, WindowsSettingsProgram());
}

std::vector<SettingsFinding> ReviewSettings(const std::string& fileBytes, const SettingsProgram& program) {
  const IniFile ini(fileBytes);
  Findings findings;
  ReviewAskPlayer2(ini, findings);
  ReviewRepeatedSections(ini, findings);
  const std::vector<SentKey> player1 = ReviewPlayerSection(ini, true, program, findings);
  const std::vector<SentKey> player2 = ReviewPlayerSection(ini, false, program, findings);
  ReviewKeysSent(player1, player2, program, findings);
  return std::move(findings).InFileOrder();
}

bool SettingsWouldBeRefused(const std::vector<SettingsFinding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const SettingsFinding& f) { return f.Kind == SettingsFindingKind::RefusedText; });
}

std::string FormatSettingsCheck(const std::string& fileBytes) {
  return FormatSettingsCheck(fileBytes, WindowsSettingsProgram());
}

std::string FormatSettingsCheck(const std::string& fileBytes, const SettingsProgram& program) {
  const IniFile ini(fileBytes);
  std::string out = ReadAskPlayer2(ini)
                        ? "askplayer2 = 1: player 2 presses RETURN on a keyboard of their own\n"
                        : "askplayer2 = 0: player 2 is not asked; every keyboard but player 1's is player 2's\n";
  FormatTable(ini, true, program, out);
  FormatTable(ini, false, program, out);
  const std::vector<SettingsFinding> findings = ReviewSettings(fileBytes, program);
  if (findings.empty()) {
    out += "\nNo findings.\n";
  } else {
    out += "\n" + std::to_string(findings.size()) + (findings.size() == 1 ? " finding:\n" : " findings:\n");
    for (const SettingsFinding& finding : findings) {
      out += "  " + (finding.Line == 0 ? std::string("file") : LineRef(finding.Line)) + ": " + finding.Message + "\n";
    }
  }
  if (SettingsWouldBeRefused(findings)) out += "\n" + std::string(program.RefusedEnding) + "\n";
  return program.EscapesControlCharacters ? EscapeControlCharacters(out) : out;
}
