/*
 * Reviews parsed settings for one program and returns the findings sorted by line. ReviewSettings
 * drives it all: the [settings] keys come first, then the section headers, then each playing
 * player's key table. Those tables yield SentKey lists, which are joined and compared across
 * players, before the pad tables and the keys that grab takes. Every check writes into one shared
 * Findings object, the table checks through a TableReview that marks pad findings. The settings
 * are only read, and SettingsProgram decides which checks apply and how keys are judged.
 */
#include "settings_review.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entry_effect.h"
#include "finding_text.h"
#include "grab_review.h"
#include "ini_file.h"
#include "integer_text.h"
#include "key_code.h"
#include "key_maps.h"
#include "key_names.h"
#include "letter_case.h"
#include "pad_control_names.h"
#include "pad_entries.h"
#include "refused_text.h"
#include "routing_state.h"
#include "settings_entries.h"
#include "shown_text.h"

namespace {

// Collects findings in the order the checks run, which is not the order of the file.
class Findings {
 public:
  void Add(int line, SettingsFindingKind kind, std::string message, bool aboutPads = false) {
    list_.push_back({line, kind, std::move(message), aboutPads});
  }

  // The stable sort keeps findings of one line in the order they were added, so the order of the
  // checks shows in the result. The list is moved out, hence the && that makes a caller write
  // std::move and treat the object as spent.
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
  // A value that starts with a blank or ";" has no number in front, and one without either has no
  // text after it. From "1 ; ask" the end is 1 and "1" is returned; "1" alone gives nothing.
  if (end == 0 || end == std::string_view::npos) return std::nullopt;
  int32_t number = 0;
  if (!ReadIntegerText(value.substr(0, end), number)) return std::nullopt;
  return value.substr(0, end);
}

// Later lines of a key of section "settings" that the lookup never reads.
void ReviewRepeatedSetting(const IniFile& ini, std::string_view key, Findings& findings) {
  // The line that the lookup settles on is the one that counts. Without one there is nothing a
  // later line could repeat.
  const std::optional<IniKeyLine> counted = ini.KeyLine("settings", key);
  if (!counted) return;
  for (const IniKeyLine& line : ini.SectionLines("settings")) {
    // Only a line of the same letters can be found by the name; the lookup
    // has the last word.
    if (line.Line == counted->Line || !SameLetters(TrimKeyCodeText(line.Key), key)) continue;
    // The lookup is asked again with this line's own spelling. Only when it leads back to the
    // counted line do both spellings name the same key, and only then is this line reported.
    const std::optional<IniKeyLine> first = ini.KeyLine("settings", line.Key);
    if (first && first->Line == counted->Line) {
      findings.Add(line.Line, SettingsFindingKind::RepeatedKey,
                   std::string(key) + " again: this line is never read, only " + LineRef(counted->Line) + " counts");
    }
  }
}

// "players=4", as written: a number that reads as 2 to 8 may still be long.
std::string PlayersAsWritten(const PlayersSetting& players) {
  return ShownText(players.Key) + "=" + ShownText(players.Value);
}

void ReviewPlayers(const ParsedSettings& settings, Findings& findings) {
  const PlayersSetting& players = settings.Players;
  // A refused count is reported with the line it stands on. When no count is stated, a "players"
  // line that is still found must lack its "=", and gets its own finding. A count that reads well
  // adds nothing here.
  if (players.Refused) {
    findings.Add(players.Line, SettingsFindingKind::RefusedText,
                 RefusedTextMessage(ShownRefusal({"settings", players.Key, players.Value, players.Line,
                                                  players.Value, RefusalKind::NoPlayerCount})));
  } else if (!players.Stated) {
    if (const std::optional<IniKeyLine> line = settings.Ini.KeyLine("settings", "players")) {
      findings.Add(line->Line, SettingsFindingKind::PlayersNotRead,
                   "players has no \"=\": it is not read, and askplayer2 decides (players=4 asks for four)");
    }
  }
  ReviewRepeatedSetting(settings.Ini, "players", findings);
}

// A switch of section "settings", on only when it reads as the number 1:
// a value that reads as no number is said, with what the program does
// instead. `effect` begins with ": ", `on` says what 1 does.
void ReviewSwitchValue(const IniFile& ini, const IniKeyLine& counted, std::string_view key,
                       SettingsFindingKind noNumber, const std::string& effect, const char* on, Findings& findings) {
  // The caller has already found a line for this key, so a missing value means that the line has
  // no "=", not that the key is absent.
  const std::optional<std::string_view> value = ini.Value("settings", key);
  int32_t number = 0;
  if (!value) {
    findings.Add(counted.Line, noNumber, std::string(key) + " has no \"=\"" + effect);
  } else if (!ReadIntegerText(*value, number)) {
    // "1 ; ask" reads as no number although "1" was meant, so the message blames the text after
    // it. A value such as "yes" has no number to quote and gets the `noNumber` finding. Numbers
    // other than 1 are valid ways to say off and pass without a finding.
    if (const std::optional<std::string_view> meant = NumberBeforeMoreText(*value)) {
      findings.Add(counted.Line, SettingsFindingKind::TextAfterValue,
                   std::string(key) + " reads as no number because of the text after " + QuotedShownText(*meant) +
                       effect + "; keep a comment on a line of its own");
    } else {
      findings.Add(counted.Line, noNumber,
                   std::string(key) + " " + QuotedShownText(*value) + " is no number" + effect + " (1 " + on + ")");
    }
  }
}

void ReviewAskPlayer2(const ParsedSettings& settings, Findings& findings) {
  const IniFile& ini = settings.Ini;
  const std::optional<IniKeyLine> counted = ini.KeyLine("settings", "askplayer2");
  if (!counted) return;
  // Repeated lines are reported before the test of "players" below, which returns early, so they
  // are found whichever of the two keys decides.
  ReviewRepeatedSetting(ini, "askplayer2", findings);
  // With "players" stated, the value of askplayer2 decides nothing. Judging it as well would tell
  // the user to mend a line that has no effect.
  if (settings.Players.Stated) {
    findings.Add(counted->Line, SettingsFindingKind::AskPlayer2NotRead,
                 "askplayer2 is not read: " + PlayersAsWritten(settings.Players) +
                     " on " + LineRef(settings.Players.Line) + " decides, and asks every player");
    return;
  }
  ReviewSwitchValue(ini, *counted, "askplayer2", SettingsFindingKind::AskPlayer2NotNumber,
                    ": player 2 is not asked for a keyboard of their own", "asks", findings);
}

// Only the Linux program reads "grab".
void ReviewGrab(const ParsedSettings& settings, const SettingsProgram& program, Findings& findings) {
  if (!program.ReadsGrab) return;
  const IniFile& ini = settings.Ini;
  const std::optional<IniKeyLine> counted = ini.KeyLine("settings", "grab");
  if (!counted) return;
  ReviewRepeatedSetting(ini, "grab", findings);
  ReviewSwitchValue(ini, *counted, "grab", SettingsFindingKind::GrabNotNumber,
                    ": no keyboard is kept to its player, unless --grab is given", "keeps them", findings);
}

struct SectionRead {
  const char* Name;
  bool IsPadTable;
};

// The sections that the program reads, each of which counts only once.
std::vector<SectionRead> SectionsRead(const ParsedSettings& settings, const SettingsProgram& program) {
  std::vector<SectionRead> sections = {{"settings", false}};
  // Only players who play are listed. A second header of any other player's table is left to
  // ReviewTablesOfNoPlayer, which reports that table once as never read.
  for (std::size_t index = 0; index < settings.Routing.Players; ++index)
    sections.push_back({PlayerSectionName(PlayerAt(index)), false});
  if (program.ReadsPads) {
    for (std::size_t index = 0; index < settings.Routing.Players; ++index)
      sections.push_back({PadSectionName(PlayerAt(index)), true});
  }
  return sections;
}

void ReviewRepeatedSections(const ParsedSettings& settings, const SettingsProgram& program, Findings& findings) {
  const IniFile& ini = settings.Ini;
  for (const SectionRead& section : SectionsRead(settings, program)) {
    const std::vector<int> headers = ini.SectionHeaderLines(section.Name);
    for (std::size_t i = 1; i < headers.size(); ++i) {
      findings.Add(headers[i], SettingsFindingKind::RepeatedSection,
                   SectionLabel(section.Name) + " again: this section is never read, only the one on " +
                       LineRef(headers[0]) + " is",
                   section.IsPadTable);
    }
  }
}

// The tables of players beyond those who play: the program never reads them.
void ReviewTablesOfNoPlayer(const ParsedSettings& settings, const SettingsProgram& program, Findings& findings) {
  // A refused count ends the program: who would play is not known.
  if (settings.Players.Refused) return;
  const std::size_t playing = settings.Routing.Players;
  // The reason is the same for each table, so it is built once: either the stated count and its
  // line, or the default of two players.
  const std::string why = settings.Players.Stated ? PlayersAsWritten(settings.Players) + " on " +
                                                         LineRef(settings.Players.Line) + ", so "
                                                   : "two play without players=N in [settings], so ";
  // Indexes count from 0, so the number of players is also the index of the first who does not
  // play: with players=4 the loop looks for "player5" to "player8".
  for (std::size_t index = playing; index < MaxPlayers; ++index) {
    const Player player = PlayerAt(index);
    std::vector<SectionRead> tables = {{PlayerSectionName(player), false}};
    if (program.ReadsPads) tables.push_back({PadSectionName(player), true});
    for (const SectionRead& table : tables) {
      const std::vector<int> headers = settings.Ini.SectionHeaderLines(table.Name);
      if (headers.empty()) continue;
      // One finding a table, at its first header, however often the section is repeated.
      findings.Add(headers.front(), SettingsFindingKind::TableOfNoPlayer,
                   SectionLabel(table.Name) + " is never read: " + why + PlayerLabel(player) + " does not play",
                   table.IsPadTable);
    }
  }
}

// The number that a section name such as "player12" or "pad9" gives a
// player past the last who can play, as written; nothing for any other name.
std::optional<std::string_view> PlayerPastTheLast(std::string_view name, std::string_view prefix) {
  // The name must be longer than the prefix, so "player" alone is turned away here and `digits`
  // below holds at least one character for front() to read.
  if (name.size() <= prefix.size() || !SameLetters(name.substr(0, prefix.size()), prefix)) return std::nullopt;
  const std::string_view digits = name.substr(prefix.size());
  // "player08" names no player: the program asks for "player8" alone.
  if (digits.front() == '0' ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  // "player8" gives 8, which can play, so nothing is returned; "player9" gives "9". Two or more
  // digits without a leading zero are at least 10 and need no conversion, so a number of any
  // length cannot overflow. This holds as long as MaxPlayers has a single digit.
  if (digits.size() == 1 && static_cast<std::size_t>(digits.front() - '0') <= MaxPlayers) return std::nullopt;
  return digits;
}

// Tables of players past the eighth: no count of players makes the program
// read them.
void ReviewTablesPastLastPlayer(const ParsedSettings& settings, const SettingsProgram& program, Findings& findings) {
  std::set<std::string> named;
  for (const IniSectionHeader& header : settings.Ini.SectionHeaders()) {
    std::optional<std::string_view> number = PlayerPastTheLast(header.Name, "player");
    // The pad prefix is tried only when the name is no player table and the program reads pads.
    // For a program without pads, "pad9" is a section like any other and gets no finding.
    const bool isPadTable = !number && program.ReadsPads;
    if (isPadTable) number = PlayerPastTheLast(header.Name, "pad");
    if (!number) continue;
    // One finding for each table, at its first header, as for any table of
    // a player who does not play.
    if (!named.insert(FoldedText(header.Name)).second) continue;
    findings.Add(header.Line, SettingsFindingKind::TableOfNoPlayer,
                 SectionLabel(ShownText(header.Name)) + " is never read: players are 2 to " +
                     std::to_string(MaxPlayers) + ", so player " + ShownText(*number) + " never plays",
                 isPadTable);
  }
}

// The findings about one table, each marked with it; and what every table
// is reviewed for alike, whatever its values are: its lines, its place for
// each entry and the typed key of each. The entry types share the fields
// that ReadTypedKey fills.
class TableReview {
 public:
  // Keeps references and the bare section pointer, so the settings, the name, the program and the
  // findings must all outlive this object.
  TableReview(const IniFile& ini, const char* section, bool isPadTable, const SettingsProgram& program,
              Findings& findings)
      : ini_(ini), section_(section), isPadTable_(isPadTable), program_(program), findings_(findings) {}

  void Add(int line, SettingsFindingKind kind, std::string message) {
    findings_.Add(line, kind, std::move(message), isPadTable_);
  }

  // Lines that hold no entry, and a first line that hides all the others.
  void ReviewLines(bool noEntries) {
    // `noEntries` is the caller's word that the table read as empty. If a line with "=" exists all
    // the same, the first such line is what emptied the section. The flag limits this to one
    // finding, while each line without "=" gets its own.
    bool emptyingLineFound = false;
    for (const IniKeyLine& line : ini_.SectionLines(section_)) {
      if (line.IsComment) continue;
      if (!line.HasValue) {
        Add(line.Line, SettingsFindingKind::LineWithoutEquals, "no \"=\": the program skips this line");
      } else if (noEntries && !emptyingLineFound) {
        emptyingLineFound = true;
        Add(line.Line, SettingsFindingKind::SectionEmptied,
            "nothing before \"=\" in the first entry: the program reads all of " + SectionLabel(section_) +
                " as empty");
      }
    }
  }

  // True for an entry past the last slot, which is never read: nothing
  // else about it counts.
  template <typename Entry>
  bool ReviewSlot(const Entry& entry, std::size_t slot) {
    // Slots count from 0 and the message from 1: slot 31 is the 32nd entry and still read, slot 32
    // is reported as entry 33.
    if (slot < KeyMapSlots) return false;
    Add(entry.Line, SettingsFindingKind::BeyondLastSlot,
        "entry " + std::to_string(slot + 1) + " of " + SectionLabel(section_) + ": the program reads only the first " +
            std::to_string(KeyMapSlots));
    return true;
  }

  template <typename Entry>
  void ReviewTypedKeyRefused(const Entry& entry) {
    if (!entry.SourceRefused) return;
    Add(entry.Line, SettingsFindingKind::RefusedText,
        RefusedTextMessage(ShownRefusal({section_, entry.Key, entry.Value, entry.Line, entry.SourceText})));
  }

  template <typename Entry>
  void ReviewTypedKeyUnread(const Entry& entry) {
    const std::string_view unread = UnreadKeyCodeText(entry.Key);
    if (unread.empty()) return;
    Add(entry.Line, SettingsFindingKind::TextAfterValue,
        "only 16 digits after \"0x\" are read: " + QuotedShownText(unread) + " in the typed key is ignored");
  }

  template <typename Entry>
  void ReviewTypedKeyArrives(const Entry& entry) {
    // A refused text leaves no code to ask about, and ReviewTypedKeyRefused has reported it
    // already.
    if (entry.SourceRefused) return;
    if (const char* why = program_.WhyTypedKeyNeverArrives(entry.Source)) {
      Add(entry.Line, SettingsFindingKind::TypedKeyNeverArrives,
          "typed key " + DescribeKey(entry.Source) + " never arrives: " + why);
    }
  }

 private:
  const IniFile& ini_;
  const char* section_;
  bool isPadTable_;
  const SettingsProgram& program_;
  Findings& findings_;
};

// An entry that works, kept with its owner and line so that entries of different tables can be
// compared and named in a message.
struct SentKey {
  Player Owner;
  uint16_t Source, Target;
  int Line;
};

// Reviews one player's key table and returns its entries that take effect.
std::vector<SentKey> ReviewKeyTable(const ParsedSettings& settings, Player player, const SettingsProgram& program,
                                    Findings& findings) {
  const char* section = PlayerSectionName(player);
  // keys[slot] is read beside entries[slot] further down, so both lists must hold the section's
  // entries in the same order and number.
  const std::vector<IniKeyValue> keys = settings.Ini.KeyValues(section);
  const std::vector<SettingsEntry>& entries = settings.KeyEntries(player);
  TableReview table(settings.Ini, section, false, program, findings);
  table.ReviewLines(entries.empty());

  std::vector<SentKey> sent;
  for (std::size_t slot = 0; slot < entries.size(); ++slot) {
    const SettingsEntry& entry = entries[slot];
    // Nothing else is checked for an entry that the program never reaches, so a refused text past
    // the last slot does not count as a refusal.
    if (table.ReviewSlot(entry, slot)) continue;

    table.ReviewTypedKeyRefused(entry);
    if (entry.TargetRefused) {
      table.Add(entry.Line, SettingsFindingKind::RefusedText,
                RefusedTextMessage(ShownRefusal({section, entry.Key, entry.Value, entry.Line, entry.TargetText})));
    }
    table.ReviewTypedKeyUnread(entry);
    const std::string_view value = entry.Value;
    // The length is tested first because substr() throws when it starts past the end. A value of
    // 20 characters leaves the last 4 as unread; trimming keeps mere blanks at the end from being
    // reported.
    const std::string_view unreadTarget =
        TrimKeyCodeText(value.size() > TargetTextLength ? value.substr(TargetTextLength) : std::string_view());
    if (!unreadTarget.empty()) {
      table.Add(entry.Line, SettingsFindingKind::TextAfterValue,
                "only the first " + std::to_string(TargetTextLength) + " characters of the key sent are read: " +
                    QuotedShownText(unreadTarget) + " is ignored");
    }

    // Two kinds of repeat are told apart. Here the same key text stands on an earlier line, whose
    // value is the one looked up. The branch below covers different texts with the same code, such
    // as "0x41" and "0x041", where the later entry loses to the earlier slot. The else keeps one
    // line from getting both findings.
    const std::optional<IniKeyLine>& first = keys[slot].ValueLine;
    if (first && first->Line != entry.Line) {
      table.Add(entry.Line, SettingsFindingKind::RepeatedKey,
                QuotedShownText(entry.Key) + " is on " + LineRef(first->Line) +
                    " already: the value of this line is never read, and this entry never counts");
    } else if (!entry.SourceRefused && entry.Source != 0 && !entry.TakesEffect) {
      // Searches from the top so that the message names the earliest line with this code. The
      // break keeps it to one finding.
      for (std::size_t earlier = 0; earlier < slot; ++earlier) {
        if (entries[earlier].Source != entry.Source) continue;
        table.Add(entry.Line, SettingsFindingKind::RepeatedKey,
                  DescribeKey(entry.Source) + " is typed on " + LineRef(entries[earlier].Line) +
                      " already: this entry never counts");
        break;
      }
    }

    table.ReviewTypedKeyArrives(entry);
    // A refused target or a target of 0 names no key, so the program is not asked about it;
    // nullptr then means there is no reason to report.
    const char* neverSent = entry.TargetRefused || entry.Target == 0 ? nullptr : program.WhyKeyIsNeverSent(entry.Target);
    if (neverSent != nullptr) {
      table.Add(entry.Line, SettingsFindingKind::KeyNeverSent,
                "key to send " + DescribeKey(entry.Target) + " is never sent: " + neverSent);
    }
    // Only entries that really send something are passed on. An entry that never counts, sends
    // nothing or cannot be typed or sent must not be reported as clashing with another player's
    // key.
    if (entry.TakesEffect && entry.Target != 0 && neverSent == nullptr && program.ReadsTypedKey(entry.Source))
      sent.push_back({player, entry.Source, entry.Target, entry.Line});
  }
  return sent;
}

// `sent` holds the entries that take effect of every player who plays.
void ReviewKeysSent(const std::vector<SentKey>& sent, std::size_t players, const SettingsProgram& program,
                    Findings& findings) {
  for (const SentKey& entry : sent) {
    // A twin of 0 means that the key goes out as itself, and the condition is then false.
    if (const uint16_t twin = program.PlainTwinOfExtendedKey(entry.Target)) {
      findings.Add(entry.Line, SettingsFindingKind::ExtendedKeySent,
                   DescribeKey(entry.Target) + " is sent without the extended mark: a game that reads scan codes may "
                   "take it for " + DescribeKey(twin));
    }
    // The search runs over all players, the sender's own entries included, so an entry that sends
    // the very key it types matches itself. The break leaves one finding for each entry, naming
    // the first typer in player order.
    for (const SentKey& typer : sent) {
      if (typer.Source != entry.Target) continue;
      findings.Add(entry.Line, SettingsFindingKind::SentKeyAlsoTyped,
                   DescribeKey(entry.Target) + " is sent here and typed by " + PlayerLabel(typer.Owner) + " on " +
                       LineRef(typer.Line) + ": the game cannot tell the two apart");
      break;
    }
  }
  // Each entry against the first entry of each earlier player that sends
  // the same key: one finding a pair, at the later of the two lines.
  for (const SentKey& second : sent) {
    // Looking only at players before the owner meets each pair of players from one side. If
    // players 1, 2 and 3 each send a key once, the pairs are 1 with 2, 1 with 3 and 2 with 3.
    for (std::size_t index = 0; index < IndexOf(second.Owner); ++index) {
      const auto first = std::find_if(sent.begin(), sent.end(), [&](const SentKey& e) {
        return e.Owner == PlayerAt(index) && e.Target == second.Target;
      });
      if (first == sent.end()) continue;
      const SentKey& later = first->Line > second.Line ? *first : second;
      const SentKey& earlier = first->Line > second.Line ? second : *first;
      const std::string who = players == 2 ? std::string("both players send ")
                                           : PlayerLabel(first->Owner) + " and " + PlayerLabel(second.Owner) +
                                                 " both send ";
      findings.Add(later.Line, SettingsFindingKind::SameKeySentByAnother,
                   who + DescribeKey(second.Target) + ": here and on " + LineRef(earlier.Line) +
                       ", so the game cannot tell whose key it was");
    }
  }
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
    // Callers must keep this None apart from a control that is itself None, as ReviewPadTable
    // does.
    default: return C::None;
  }
}

void ReviewPadTable(const ParsedSettings& settings, Player player, const SettingsProgram& program,
                    Findings& findings) {
  const char* section = PadSectionName(player);
  const std::string label = SectionLabel(section);
  const std::vector<PadEntry>& entries = settings.PadEntries(player);
  // The player's key table is needed as well, to find keys that both send a key and work the pad.
  const std::vector<SettingsEntry>& keys = settings.KeyEntries(player);
  TableReview table(settings.Ini, section, true, program, findings);
  table.ReviewLines(entries.empty());

  for (std::size_t slot = 0; slot < entries.size(); ++slot) {
    const PadEntry& entry = entries[slot];
    if (table.ReviewSlot(entry, slot)) continue;
    table.ReviewTypedKeyRefused(entry);
    // The two ways to be refused are worded apart: an empty text has no name to quote, any other
    // text is shown with examples of valid names.
    if (entry.ControlRefused) {
      table.Add(entry.Line, SettingsFindingKind::RefusedText,
                entry.ControlText.empty() ? std::string("no pad control given")
                                          : "no pad control named " + ShownText(entry.ControlText) +
                                                " (a, b, x, y, lb, rb, lt, rt, back, start, guide, ls, rs, "
                                                "dpad-up, ls-left, rs-down, ...)");
    }
    table.ReviewTypedKeyUnread(entry);
    table.ReviewTypedKeyArrives(entry);
    // Without a code or a control the entry cannot be compared with the others, and what is wrong
    // with it has been reported above.
    if (entry.Refused || entry.Source == 0) continue;
    if (!entry.TakesEffect) {
      // The search covers the whole table, the entry itself included, so it cannot come back empty
      // and `first` is used without a test against the end. It names the first line that types the
      // key.
      const auto first = std::find_if(entries.begin(), entries.end(),
                                      [&](const PadEntry& e) { return e.Source == entry.Source; });
      std::string message = DescribeKey(entry.Source) + " again in " + label + ": this line never counts, " +
                            LineRef(first->Line) + " does";
      // Opposite() gives None for a button or trigger, so the second test keeps a control of None
      // from passing as its opposite. For "dpad-up" first and "dpad-down" now, the message adds
      // that one key cannot push both.
      if (Opposite(first->Control) == entry.Control && entry.Control != PadControl::None)
        message += " (the key cannot push " + std::string(PadControlName(entry.Control)) + " and " +
                   PadControlName(first->Control) + " both)";
      table.Add(entry.Line, SettingsFindingKind::RepeatedKey, message);
      continue;
    }
    // The same player's key table: the key then sends its key and works the
    // pad at once, which a game rarely wants; a key that never arrives does
    // neither.
    if (!program.ReadsTypedKey(entry.Source)) continue;
    // Entries past the last slot never take effect, so the bound only ends the search early. A
    // target of 0 sends nothing and is no clash.
    for (std::size_t k = 0; k < keys.size() && k < KeyMapSlots; ++k) {
      if (keys[k].TakesEffect && keys[k].Source == entry.Source && keys[k].Target != 0) {
        table.Add(entry.Line, SettingsFindingKind::PadKeyAlsoSendsKey,
                  DescribeKey(entry.Source) + " is also in " + SectionLabel(PlayerSectionName(player)) + " (" +
                      LineRef(keys[k].Line) + "): it sends " + DescribeKey(keys[k].Target) + " and works " +
                      PadControlName(entry.Control) + " at once");
        break;
      }
    }
  }
  // Every keyboard that no player claimed plays as the first player who
  // claims none, as the router has it: without askplayer2, player 2.
  const std::size_t claiming = ClaimingPlayers(settings.Routing.AskPlayer2, settings.Routing.Players);
  if (IndexOf(player) == claiming && !entries.empty()) {
    table.Add(entries.front().Line, SettingsFindingKind::PadOfEveryOtherKeyboard,
              "askplayer2 is not 1: the keys of every keyboard but player 1's work " + PlayerLabel(player) +
                  "'s pad");
  }
}

}  // namespace

std::vector<SettingsFinding> ReviewSettings(const ParsedSettings& settings, const SettingsProgram& program) {
  Findings findings;
  ReviewPlayers(settings, findings);
  ReviewAskPlayer2(settings, findings);
  ReviewGrab(settings, program, findings);
  ReviewRepeatedSections(settings, program, findings);
  ReviewTablesOfNoPlayer(settings, program, findings);
  ReviewTablesPastLastPlayer(settings, program, findings);
  const std::size_t players = settings.Routing.Players;
  // The entries of all tables are gathered before ReviewKeysSent runs, because a key that player 1
  // sends may be typed in a table reviewed later.
  std::vector<SentKey> sent;
  for (std::size_t index = 0; index < players; ++index) {
    const std::vector<SentKey> table = ReviewKeyTable(settings, PlayerAt(index), program, findings);
    sent.insert(sent.end(), table.begin(), table.end());
  }
  ReviewKeysSent(sent, players, program, findings);
  if (program.ReadsPads) {
    for (std::size_t index = 0; index < players; ++index) ReviewPadTable(settings, PlayerAt(index), program, findings);
  }
  // Added before the sort below, so that these findings take their place by line among the others.
  for (SettingsFinding& finding : ReviewKeysGrabTakes(settings, program))
    findings.Add(finding.Line, finding.Kind, std::move(finding.Message), finding.AboutPads);
  std::vector<SettingsFinding> all = std::move(findings).InFileOrder();
  // A file the program refuses ends it before it could send anything.
  if (!SettingsWouldBeRefused(all) && !AnyEntryTakesEffect(settings, program))
    all.insert(all.begin(), {0, SettingsFindingKind::NothingSent, NothingSentProblem});
  return all;
}

std::vector<SettingsFinding> ReviewSettings(const std::string& fileBytes) {
  return ReviewSettings(fileBytes, WindowsSettingsProgram());
}

// The parsed settings live only for this call. The findings can outlast them because each one owns
// its message as a string.
std::vector<SettingsFinding> ReviewSettings(const std::string& fileBytes, const SettingsProgram& program) {
  return ReviewSettings(ParsedSettings(fileBytes), program);
}

// Looks at the kind alone, so a new check for a text that ends the program has to report it as
// RefusedText to be counted here. An empty list is not refused.
bool SettingsWouldBeRefused(const std::vector<SettingsFinding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const SettingsFinding& f) { return f.Kind == SettingsFindingKind::RefusedText; });
}
