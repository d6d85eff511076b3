#include "settings_document.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "byte_order_mark.h"
#include "ini_blanks.h"
#include "ini_file.h"
#include "key_code.h"
#include "key_names.h"
#include "letter_case.h"
#include "parsed_settings.h"
#include "players_setting.h"
#include "text_lines.h"

namespace {

// The text of a file in its own encoding, unit by unit: bytes, or UTF-16
// code units. Lines kept as they came are never decoded, so that nothing the
// editor does not show is changed; what it writes afresh is ASCII.
struct Codec {
  bool Utf16;
  bool BigEndian;

  std::size_t Width() const { return Utf16 ? 2 : 1; }
  std::size_t Units(const std::string& bytes) const { return bytes.size() / Width(); }

  uint16_t At(const std::string& bytes, std::size_t i) const {
    if (!Utf16) return static_cast<unsigned char>(bytes[i]);
    const uint16_t first = static_cast<unsigned char>(bytes[2 * i]);
    const uint16_t second = static_cast<unsigned char>(bytes[2 * i + 1]);
    return static_cast<uint16_t>(BigEndian ? (first << 8 | second) : (second << 8 | first));
  }

  std::string Slice(const std::string& bytes, std::size_t begin, std::size_t end) const {
    return bytes.substr(begin * Width(), (end - begin) * Width());
  }

  std::string Encode(std::string_view ascii) const {
    if (!Utf16) return std::string(ascii);
    std::string out;
    out.reserve(ascii.size() * 2);
    for (const char c : ascii) {
      if (BigEndian) out.push_back('\0');
      out.push_back(c);
      if (!BigEndian) out.push_back('\0');
    }
    return out;
  }

  // The line as text when it holds ASCII characters only.
  std::optional<std::string> Ascii(const std::string& bytes) const {
    std::string text;
    for (std::size_t i = 0; i < Units(bytes); ++i) {
      const uint16_t unit = At(bytes, i);
      if (unit >= 0x80) return std::nullopt;
      text.push_back(static_cast<char>(unit));
    }
    return text;
  }

  bool IsBlank(const std::string& bytes) const {
    for (std::size_t i = 0; i < Units(bytes); ++i) {
      if (At(bytes, i) > ' ') return false;
    }
    return true;
  }
};

// A key as the comment above an entry names it.
std::string KeyLabel(uint16_t code) {
  const char* name = KeyNameOf(code);
  return name != nullptr ? std::string(name) : "key " + std::to_string(code);
}

bool IsKeyLabel(std::string_view text) {
  static const std::set<std::string, std::less<>> names = [] {
    std::set<std::string, std::less<>> all;
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
      if (const char* name = KeyNameOf(static_cast<uint16_t>(code))) all.insert(name);
    }
    return all;
  }();
  if (text.substr(0, 4) == "key ") {
    const std::string_view digits = text.substr(4);
    if (digits.empty() || digits.size() > 5) return false;
    unsigned long value = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return value <= 0xFFFF;
  }
  return names.count(text) != 0;
}

// Reads a comment of the form the editor writes above an entry, "; W ->
// Keypad 8" or "; W -> Keypad 8: up", and gives what follows the key names.
// Any other comment is the player's own and gives nothing.
std::optional<std::string> NoteOfNameComment(std::string_view line) {
  line = TrimIniBlanks(line);
  if (line.empty() || line[0] != ';') return std::nullopt;
  line = TrimIniBlanks(line.substr(1));
  const std::size_t arrow = line.find(" -> ");
  if (arrow == std::string_view::npos) return std::nullopt;
  const std::string_view right = line.substr(arrow + 4);
  const std::size_t colon = right.find(':');
  const std::string_view sent = TrimIniBlanks(right.substr(0, colon));
  if (!IsKeyLabel(TrimIniBlanks(line.substr(0, arrow))) || !IsKeyLabel(sent)) return std::nullopt;
  return std::string(colon == std::string_view::npos ? std::string_view() : TrimIniBlanks(right.substr(colon + 1)));
}

std::string HexCode(uint16_t code, std::size_t zeros) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(code));
  return std::string(zeros, '0') + digits;
}

// The name of a typed key, written so that no other line of the section has
// the same name: the program looks a key's value up by its name, so a second
// line of the same name would read the first one's value. Zeros after the
// prefix keep the code; past the 16 digits that "0x" allows, "$" takes any
// number of them.
std::string UniqueSourceName(uint16_t code, std::set<std::string>& taken, std::map<uint16_t, std::size_t>& zerosFor) {
  // Names are tried in order of their zeros, so a code's next name begins
  // where its last one was found.
  for (std::size_t& zeros = zerosFor[code];; ++zeros) {
    const std::string digits = HexCode(code, zeros);
    const std::string name = digits.size() <= 16 ? "0x" + digits : "$" + digits;
    if (taken.insert(FoldedText(name)).second) return name;
  }
}

// The text of a value that the program never reads, made into a note; for
// text of other characters than ASCII, nothing: such an entry is kept as it
// came.
std::optional<std::string> NoteOfUnreadText(std::string_view unread) {
  for (const char c : unread) {
    if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
  }
  unread = TrimIniBlanks(unread);
  while (!unread.empty() && (unread[0] == ';' || unread[0] == ' ' || unread[0] == '\t')) unread.remove_prefix(1);
  return std::string(unread);
}

// Text of an entry that the program never reads, which would be lost when
// the entry is written afresh: it goes into the comment above it. A
// repeated key reads the value of its first line, whose text that line
// keeps.
std::string UnreadTextOf(const IniKeyValue& key) {
  std::string unread(UnreadKeyCodeText(key.Key.Key));
  if (key.ValueLine && key.ValueLine->Line == key.Key.Line) {
    const std::string_view value = key.Value;
    if (value.size() > TargetTextLength) {
      const std::string_view tail = TrimKeyCodeText(value.substr(TargetTextLength));
      if (!tail.empty()) unread += (unread.empty() ? "" : " ") + std::string(tail);
    }
  }
  return unread;
}

// The comment after the value of a settings line, from its ";" on: it
// kept the value from reading as a number, and goes on a line of its own
// above the line written afresh.
std::optional<std::string> CommentAfterValue(const Codec& codec, const std::string& raw) {
  bool afterEquals = false;
  for (std::size_t unit = 0; unit < codec.Units(raw); ++unit) {
    const uint16_t c = codec.At(raw, unit);
    if (c == '=') afterEquals = true;
    if (afterEquals && c == ';') return codec.Slice(raw, unit, codec.Units(raw));
  }
  return std::nullopt;
}

constexpr std::size_t NoSlot = static_cast<std::size_t>(-1);

}  // namespace

SettingsDocument SettingsDocument::FromBytes(const std::string& bytes) {
  SettingsDocument doc;
  const std::string content = doc.TakeEncoding(bytes);
  ParsedSettings settings(bytes);
  doc.CutIntoSections(doc.SplitLines(content, settings.Ini), settings.Ini);
  doc.FindSettingLines(settings.Ini);
  doc.askPlayer2_ = settings.AskPlayer2;
  doc.playersLoaded_ = settings.Players.Count;
  for (Part& part : doc.parts_) {
    if (part.Kind == PartKind::Table) doc.TakeEntries(part, settings);
  }
  // Unchanged, the document is the file as it came: its own reading is the
  // one shown, so that nothing is read twice.
  doc.TakeReading(std::move(settings), doc.LoadedSlotLines());
  return doc;
}

std::string SettingsDocument::TakeEncoding(const std::string& bytes) {
  const ByteOrderMark mark = SniffByteOrderMark(bytes);
  bom_ = bytes.substr(0, mark.Length);
  utf16_ = mark.Encoding == TextEncoding::Utf16LittleEndian || mark.Encoding == TextEncoding::Utf16BigEndian;
  bigEndian_ = mark.Encoding == TextEncoding::Utf16BigEndian;
  std::string content = bytes.substr(bom_.size());
  if (utf16_ && content.size() % 2 != 0) {
    trailing_ = content.substr(content.size() - 1);
    content.pop_back();
  }
  return content;
}

std::vector<SettingsDocument::RawLine> SettingsDocument::SplitLines(const std::string& content,
                                                                    const IniFile& ini) const {
  const Codec codec{utf16_, bigEndian_};
  std::map<int, std::string> names;
  std::vector<const char*> sections = {"settings"};
  for (std::size_t index = 0; index < MaxPlayers; ++index) sections.push_back(PlayerSectionName(PlayerAt(index)));
  for (const char* section : sections) {
    for (const IniKeyLine& line : ini.SectionLines(section)) {
      if (!line.IsComment) names[line.Line] = FoldedText(line.Key);
    }
  }
  std::vector<RawLine> lines;
  ForEachTextLine(
      codec.Units(content), [&](std::size_t i) { return codec.At(content, i) == '\r'; },
      [&](std::size_t i) { return codec.At(content, i) == '\n'; },
      [&](int number, std::size_t begin, std::size_t end) {
        const auto name = names.find(number);
        lines.push_back({codec.Slice(content, begin, end), number, name == names.end() ? "" : name->second});
        return true;
      });
  return lines;
}

// Only the first section of a name is read; any later one is kept as lines.
void SettingsDocument::CutIntoSections(std::vector<RawLine> lines, const IniFile& ini) {
  std::map<int, Part> starts;
  auto markFirst = [&](const char* section, PartKind kind, Player owner) {
    const std::vector<int> headers = ini.SectionHeaderLines(section);
    if (headers.empty()) return;
    Part part;
    part.Kind = kind;
    part.Owner = owner;
    starts.emplace(headers.front(), std::move(part));
  };
  markFirst("settings", PartKind::Settings, Player::One);
  for (std::size_t index = 0; index < MaxPlayers; ++index)
    markFirst(PlayerSectionName(PlayerAt(index)), PartKind::Table, PlayerAt(index));
  const std::vector<IniSectionHeader> headers = ini.SectionHeaders();
  std::size_t nextHeader = 0;
  parts_.emplace_back();
  for (RawLine& line : lines) {
    if (nextHeader < headers.size() && headers[nextHeader].Line == line.Number) {
      ++nextHeader;
      const auto start = starts.find(line.Number);
      parts_.push_back(start == starts.end() ? Part() : std::move(start->second));
    }
    parts_.back().Lines.push_back(std::move(line));
  }
}

// The askplayer2 and players lines that count: those that the editor
// writes afresh.
void SettingsDocument::FindSettingLines(const IniFile& ini) {
  const auto settings =
      std::find_if(parts_.begin(), parts_.end(), [](const Part& p) { return p.Kind == PartKind::Settings; });
  if (settings == parts_.end()) return;
  const std::optional<IniKeyLine> ask = ini.KeyLine("settings", "askplayer2");
  const std::optional<IniKeyLine> players = ini.KeyLine("settings", "players");
  for (std::size_t i = 1; i < settings->Lines.size(); ++i) {
    const int number = settings->Lines[i].Number;
    if (ask && number == ask->Line) settings->AskLine = static_cast<int>(i);
    if (players && number == players->Line) settings->PlayersLine = static_cast<int>(i);
  }
}

// Each entry of the table's section becomes a slot with the lines above it;
// the lines after the last entry stay below.
void SettingsDocument::TakeEntries(Part& part, const ParsedSettings& settings) {
  const Codec codec{utf16_, bigEndian_};
  const char* section = PlayerSectionName(part.Owner);
  const IniFile& ini = settings.Ini;
  std::map<int, const SettingsEntry*> read;
  for (const SettingsEntry& entry : settings.KeyEntries(part.Owner)) read[entry.Line] = &entry;
  // Every line with "=" that is no comment is an entry, also those of a
  // section that its first line empties: the program reads them once that
  // line is gone.
  std::map<int, IniKeyLine> entryLines;
  for (const IniKeyLine& line : ini.SectionLines(section)) {
    if (line.HasValue && !line.IsComment) entryLines.emplace(line.Line, line);
  }
  std::map<int, IniKeyValue> keys;
  for (const IniKeyValue& key : ini.KeyValues(section)) keys.emplace(key.Key.Line, key);

  std::vector<RawLine> pending;
  for (std::size_t i = 1; i < part.Lines.size(); ++i) {
    RawLine& line = part.Lines[i];
    if (entryLines.find(line.Number) == entryLines.end()) {
      pending.push_back(std::move(line));
      continue;
    }
    EntrySlot slot;
    Entry& item = slot.Item;
    if (!pending.empty()) {
      if (const std::optional<std::string> text = codec.Ascii(pending.back().Bytes)) {
        if (std::optional<std::string> note = NoteOfNameComment(*text)) {
          item.Note = std::move(*note);
          item.NameComment.push_back(std::move(pending.back()));
          pending.pop_back();
        }
      }
    }
    slot.Above = std::move(pending);
    pending.clear();

    const auto reading = read.find(line.Number);
    item.KeptAsWritten = reading == read.end() || reading->second->Refused;
    if (!item.KeptAsWritten) {
      item.Source = reading->second->Source;
      item.Target = reading->second->Target;
      const std::string unread = UnreadTextOf(keys.at(line.Number));
      if (!unread.empty()) {
        const std::optional<std::string> note = NoteOfUnreadText(unread);
        if (note) {
          item.Note += (item.Note.empty() || note->empty() ? "" : " ") + *note;
        } else {
          item.KeptAsWritten = true;
        }
      }
    }
    item.Kept = std::move(line);
    part.Slots.push_back(std::move(slot));
  }
  part.Below = std::move(pending);
  part.Lines.resize(1);
}

std::size_t SettingsDocument::Players() const { return reading_.Players.Count; }

bool SettingsDocument::PlayersStated() const { return reading_.Players.Stated; }

bool SettingsDocument::PlayersRefused() const { return reading_.Players.Refused; }

void SettingsDocument::SetPlayers(std::optional<std::size_t> count) {
  if (count && (*count < static_cast<std::size_t>(FewestPlayers) || *count > MaxPlayers)) return;
  const PlayersSetting& players = reading_.Players;
  const bool alreadySaid = count ? players.Stated && !players.Refused && players.Count == *count : !players.Stated;
  if (alreadySaid) return;
  if (count) SettingsPart();
  playersChoice_ = {true, count.value_or(0)};
  modified_ = true;
  Reread();
}

bool SettingsDocument::AskPlayer2() const { return askPlayer2_; }

void SettingsDocument::SetAskPlayer2(bool askPlayer2) {
  if (askPlayer2 == askPlayer2_) return;
  SettingsPart();
  askPlayer2_ = askPlayer2;
  askChosen_ = true;
  modified_ = true;
  Reread();
}

const std::vector<SettingsEntry>& SettingsDocument::Entries(Player player) const {
  return entries_[IndexOf(player)];
}

void SettingsDocument::Add(Player player, uint16_t source, uint16_t target) {
  Part* part = TablePart(player);
  if (part == nullptr) part = &NewPart(PartKind::Table, player);
  EntrySlot slot;
  slot.Item.Source = source;
  slot.Item.Target = target;
  part->Slots.push_back(std::move(slot));
  AfterEdit(*part);
}

void SettingsDocument::Change(Player player, std::size_t index, uint16_t source, uint16_t target) {
  const std::vector<std::size_t>& slotOf = slotOf_[IndexOf(player)];
  Part* part = TablePart(player);
  if (part == nullptr || index >= slotOf.size() || slotOf[index] == NoSlot) return;
  Entry& item = part->Slots[slotOf[index]].Item;
  item.KeptAsWritten = false;
  item.Source = source;
  item.Target = target;
  AfterEdit(*part);
}

void SettingsDocument::Remove(Player player, std::size_t index) {
  const std::vector<std::size_t>& slotOf = slotOf_[IndexOf(player)];
  Part* part = TablePart(player);
  if (part == nullptr || index >= slotOf.size() || slotOf[index] == NoSlot) return;
  const auto slot = part->Slots.begin() + static_cast<std::ptrdiff_t>(slotOf[index]);
  // The lines above an entry stay where they are: only the entry and the
  // comment of its key names go.
  std::vector<RawLine> above = std::move(slot->Above);
  const auto next = part->Slots.erase(slot);
  std::vector<RawLine>& below = next == part->Slots.end() ? part->Below : next->Above;
  below.insert(below.begin(), above.begin(), above.end());
  AfterEdit(*part);
}

void SettingsDocument::Move(Player player, std::size_t index, int delta) {
  const std::vector<std::size_t>& slotOf = slotOf_[IndexOf(player)];
  const long long other = static_cast<long long>(index) + delta;
  Part* part = TablePart(player);
  if (part == nullptr || delta == 0 || index >= slotOf.size() || other < 0 ||
      other >= static_cast<long long>(slotOf.size()))
    return;
  const std::size_t from = slotOf[index];
  const std::size_t to = slotOf[static_cast<std::size_t>(other)];
  if (from == NoSlot || to == NoSlot) return;
  std::swap(part->Slots[from].Item, part->Slots[to].Item);
  AfterEdit(*part);
}

bool SettingsDocument::Modified() const { return modified_; }

std::string SettingsDocument::ToBytes() const { return Render(nullptr); }

const ParsedSettings& SettingsDocument::Reading() const { return reading_; }

SettingsDocument::Part* SettingsDocument::TablePart(Player player) {
  const auto part = std::find_if(parts_.begin(), parts_.end(),
                                 [&](const Part& p) { return p.Kind == PartKind::Table && p.Owner == player; });
  return part == parts_.end() ? nullptr : &*part;
}

const SettingsDocument::Part* SettingsDocument::TablePart(Player player) const {
  const auto part = std::find_if(parts_.begin(), parts_.end(),
                                 [&](const Part& p) { return p.Kind == PartKind::Table && p.Owner == player; });
  return part == parts_.end() ? nullptr : &*part;
}

SettingsDocument::Part& SettingsDocument::SettingsPart() {
  const auto part =
      std::find_if(parts_.begin(), parts_.end(), [](const Part& p) { return p.Kind == PartKind::Settings; });
  return part != parts_.end() ? *part : NewPart(PartKind::Settings, Player::One);
}

// The sections in the order [settings], [player1] to [player8]: one that
// the file lacks goes right after the last of those before it that the
// file has, or else right before the first of those after it, or else at
// the end.
SettingsDocument::Part& SettingsDocument::NewPart(PartKind kind, Player owner) {
  auto rank = [](PartKind k, Player p) -> int {
    return k == PartKind::Settings ? 0 : k == PartKind::Table ? 1 + static_cast<int>(IndexOf(p)) : -1;
  };
  const int own = rank(kind, owner);
  auto place = parts_.end();
  int before = -1;
  for (auto it = parts_.begin(); it != parts_.end(); ++it) {
    const int r = rank(it->Kind, it->Owner);
    if (r >= 0 && r < own && r > before) {
      before = r;
      place = it + 1;
    }
  }
  if (before < 0) {
    place = std::find_if(parts_.begin(), parts_.end(), [&](const Part& p) { return rank(p.Kind, p.Owner) > own; });
  }
  const Codec codec{utf16_, bigEndian_};
  Part part;
  part.Kind = kind;
  part.Owner = owner;
  const std::string name = kind == PartKind::Settings ? "settings" : PlayerSectionName(owner);
  part.Lines.push_back({codec.Encode("[" + name + "]"), 0, ""});
  return *parts_.insert(place, std::move(part));
}

void SettingsDocument::AfterEdit(Part& part) {
  Unblock(part);
  part.Edited = true;
  modified_ = true;
  Reread();
}

// How many play in the file that Render writes, from what the document
// holds alone, never from a reading of what it wrote: only a choice of the
// user changes it, and every other line of [settings] but askplayer2 is
// kept as loaded.
std::size_t SettingsDocument::PlayersWritten() const {
  if (!playersChoice_.Chosen) return playersLoaded_;
  return playersChoice_.Count != 0 ? playersChoice_.Count : static_cast<std::size_t>(FewestPlayers);
}

// A first entry with nothing before its "=" makes the program read the whole
// section as empty. Once the player edits the section, such a line becomes a
// comment, or no entry of it could ever count.
void SettingsDocument::Unblock(Part& part) {
  const Codec codec{utf16_, bigEndian_};
  while (!part.Slots.empty() && part.Slots.front().Item.KeptAsWritten && part.Slots.front().Item.Kept.Name.empty()) {
    EntrySlot& first = part.Slots.front();
    std::vector<RawLine> lines = std::move(first.Above);
    lines.insert(lines.end(), first.Item.NameComment.begin(), first.Item.NameComment.end());
    lines.push_back({codec.Encode("; ") + first.Item.Kept.Bytes, first.Item.Kept.Number, ""});
    part.Slots.erase(part.Slots.begin());
    std::vector<RawLine>& below = part.Slots.empty() ? part.Below : part.Slots.front().Above;
    below.insert(below.begin(), lines.begin(), lines.end());
  }
}

std::string SettingsDocument::Render(SlotLines* slotLines) const {
  const Codec codec{utf16_, bigEndian_};
  const std::string lineEnd = codec.Encode("\r\n");
  std::string out = bom_;
  int number = 0;
  bool lastBlank = true;
  auto emitRaw = [&](const RawLine& line) {
    out += line.Bytes;
    out += lineEnd;
    ++number;
    lastBlank = codec.IsBlank(line.Bytes);
  };
  auto emitNew = [&](const std::string& ascii) {
    out += codec.Encode(ascii);
    out += lineEnd;
    ++number;
    lastBlank = ascii.empty();
  };
  auto emitHeader = [&](const RawLine& header) {
    if (header.Number == 0 && !lastBlank) emitNew("");
    emitRaw(header);
  };
  auto emitCommentOf = [&](const RawLine& line) {
    if (const std::optional<std::string> comment = CommentAfterValue(codec, line.Bytes)) emitRaw({*comment, 0, ""});
  };
  const std::string askLine = std::string("askplayer2=") + (askPlayer2_ ? "1" : "0");
  const std::string playersLine = "players=" + std::to_string(playersChoice_.Count);
  const bool writePlayers = playersChoice_.Chosen && playersChoice_.Count != 0;
  const bool leavePlayersOut = playersChoice_.Chosen && playersChoice_.Count == 0;
  const std::size_t playing = PlayersWritten();

  for (const Part& part : parts_) {
    // A section that the file lacks is written once it has something to say.
    const bool isNew = part.Kind != PartKind::Lines && part.Lines.front().Number == 0;
    switch (part.Kind) {
      case PartKind::Lines:
        for (const RawLine& line : part.Lines) emitRaw(line);
        break;
      case PartKind::Settings: {
        const bool writeAsk = part.AskLine >= 0 || askChosen_;
        if (isNew && !writeAsk && !writePlayers) break;
        emitHeader(part.Lines.front());
        if (writePlayers && part.PlayersLine < 0) emitNew(playersLine);
        if (writeAsk && part.AskLine < 0) emitNew(askLine);
        for (std::size_t i = 1; i < part.Lines.size(); ++i) {
          const RawLine& line = part.Lines[i];
          if (static_cast<int>(i) == part.AskLine) {
            emitCommentOf(line);
            emitNew(askLine);
          } else if (playersChoice_.Chosen && static_cast<int>(i) == part.PlayersLine) {
            emitCommentOf(line);
            if (writePlayers) emitNew(playersLine);
          } else if (!(leavePlayersOut && line.Name == "players")) {
            // Without a count, no line of that name may be left for the
            // lookup to find.
            emitRaw(line);
          }
        }
        break;
      }
      case PartKind::Table: {
        if (isNew && part.Slots.empty() && part.Below.empty()) break;
        std::vector<int>* keyLines = slotLines != nullptr ? &(*slotLines)[IndexOf(part.Owner)] : nullptr;
        emitHeader(part.Lines.front());
        if (!part.Edited && IndexOf(part.Owner) >= playing) {
          // The program never reads it while its player does not play: it
          // stays exactly as it came until it is edited.
          for (const EntrySlot& slot : part.Slots) {
            for (const RawLine& line : slot.Above) emitRaw(line);
            for (const RawLine& line : slot.Item.NameComment) emitRaw(line);
            emitRaw(slot.Item.Kept);
            if (keyLines != nullptr) keyLines->push_back(number);
          }
          for (const RawLine& line : part.Below) emitRaw(line);
          break;
        }
        std::set<std::string> taken;
        std::map<uint16_t, std::size_t> zerosFor;
        for (const RawLine& line : part.Below) taken.insert(line.Name);
        for (const EntrySlot& slot : part.Slots) {
          for (const RawLine& line : slot.Above) taken.insert(line.Name);
          if (slot.Item.KeptAsWritten) taken.insert(slot.Item.Kept.Name);
        }
        for (const EntrySlot& slot : part.Slots) {
          for (const RawLine& line : slot.Above) emitRaw(line);
          const Entry& item = slot.Item;
          if (item.KeptAsWritten) {
            for (const RawLine& line : item.NameComment) emitRaw(line);
            emitRaw(item.Kept);
          } else {
            emitNew("; " + KeyLabel(item.Source) + " -> " + KeyLabel(item.Target) +
                    (item.Note.empty() ? "" : ": " + item.Note));
            emitNew(UniqueSourceName(item.Source, taken, zerosFor) + "=0x" + HexCode(item.Target, 0));
          }
          if (keyLines != nullptr) keyLines->push_back(number);
        }
        for (const RawLine& line : part.Below) emitRaw(line);
        break;
      }
    }
  }
  out += trailing_;
  return out;
}

SettingsDocument::SlotLines SettingsDocument::LoadedSlotLines() const {
  SlotLines loaded;
  for (const Part& part : parts_) {
    if (part.Kind != PartKind::Table) continue;
    for (const EntrySlot& slot : part.Slots) loaded[IndexOf(part.Owner)].push_back(slot.Item.Kept.Number);
  }
  return loaded;
}

void SettingsDocument::Reread() {
  SlotLines written;
  ParsedSettings reread(Render(&written));
  TakeReading(std::move(reread), written);
}

void SettingsDocument::TakeReading(ParsedSettings reading, const SlotLines& slotLines) {
  for (std::size_t index = 0; index < MaxPlayers; ++index) {
    const Player player = PlayerAt(index);
    const Part* part = TablePart(player);
    std::map<int, std::size_t> slotOnLine;
    for (std::size_t slot = 0; slot < slotLines[index].size(); ++slot) slotOnLine.emplace(slotLines[index][slot], slot);
    std::vector<SettingsEntry>& entries = entries_[index];
    std::vector<std::size_t>& slotOf = slotOf_[index];
    entries = reading.KeyEntries(player);
    slotOf.clear();
    for (SettingsEntry& entry : entries) {
      const auto at = slotOnLine.find(entry.Line);
      const std::size_t slot = part == nullptr || at == slotOnLine.end() ? NoSlot : at->second;
      slotOf.push_back(slot);
      entry.Line = slot == NoSlot ? 0 : part->Slots[slot].Item.Kept.Number;
    }
  }
  reading_ = std::move(reading);
}
