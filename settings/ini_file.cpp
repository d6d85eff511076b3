#include "ini_file.h"

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "byte_order_mark.h"
#include "ini_blanks.h"
#include "letter_case.h"
#include "text_lines.h"

namespace {

// The profile functions keep names and values as NUL-terminated strings.
std::string_view UpToNul(std::string_view s) { return s.substr(0, s.find('\0')); }

bool IsComment(std::string_view name) { return !name.empty() && name[0] == ';'; }

std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// --- Decoding -------------------------------------------------------------

// The ANSI functions answer in the ANSI code page; this is code page 1252,
// that of Western systems. Its characters 0x80 to 0x9F are not those of
// Latin-1.
constexpr uint16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Unicode text as characters of the code page. A character that the code
// page lacks reads as '?', which is no syntax character of the file, so it
// never changes where names and values begin and end; its place is marked,
// since a name holding it cannot be asked for: the asked name is ANSI text,
// and its '?' is a question mark.
class Narrowed {
 public:
  explicit Narrowed(std::size_t capacity) {
    text_.reserve(capacity);
    foreign_.reserve(capacity);
  }

  void Put(uint32_t unit) {
    char c = '?';
    bool foreign = true;
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
      c = static_cast<char>(unit);
      foreign = false;
    } else {
      for (std::size_t i = 0; i < 32; ++i) {
        if (Cp1252High[i] == unit) {
          c = static_cast<char>(0x80 + i);
          foreign = false;
        }
      }
    }
    text_.push_back(c);
    foreign_.push_back(foreign);
  }

  std::pair<std::string, std::vector<bool>> Take() { return {std::move(text_), std::move(foreign_)}; }

 private:
  std::string text_;
  std::vector<bool> foreign_;
};

using DecodedText = std::pair<std::string, std::vector<bool>>;

DecodedText NarrowUtf16(std::string_view bytes, bool bigEndian) {
  Narrowed out(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const uint32_t b0 = static_cast<unsigned char>(bytes[i]);
    const uint32_t b1 = static_cast<unsigned char>(bytes[i + 1]);
    out.Put(bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0));
  }
  return out.Take();
}

// The continuation bytes that a lead byte announces: 0 for bytes that
// cannot start a sequence.
std::size_t Utf8Continuations(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

// Decodes one sequence whose lead byte is at bytes[i] and moves i past what
// it consumed. Malformed input gives a replacement character for the bytes
// taken up to the point where the sequence turned out wrong, the way the
// platform's UTF-8 conversion does; a sequence cut by the end of the text
// takes the rest of it.
uint32_t DecodeUtf8Sequence(std::string_view bytes, std::size_t& i) {
  constexpr uint32_t Invalid = 0xFFFD;
  const unsigned char lead = static_cast<unsigned char>(bytes[i++]);
  const std::size_t length = Utf8Continuations(lead);
  if (length == 0) return Invalid;
  if (bytes.size() - i < length) {
    i = bytes.size();
    return Invalid;
  }
  static constexpr unsigned char LeadMask[4] = {0x7F, 0x1F, 0x0F, 0x07};
  uint32_t value = lead & LeadMask[length];
  auto take = [&](uint32_t& v) {
    const unsigned c = static_cast<unsigned char>(bytes[i]) ^ 0x80u;
    if (c >= 0x40) return false;
    v = v << 6 | c;
    return true;
  };
  if (length == 3) {
    if (!take(value)) return Invalid;
    ++i;
    if (value < 0x10) return Invalid;  // overlong
  }
  if (length >= 2) {
    if (!take(value)) return Invalid;
    if (value >= (0x110000 >> 6)) return Invalid;
    ++i;
    if (value < 0x20) return Invalid;  // overlong
    if (value >= (0xD800 >> 6) && value <= (0xDFFF >> 6)) return Invalid;  // surrogate
  }
  if (!take(value)) return Invalid;
  ++i;
  return value;
}

DecodedText NarrowUtf8(std::string_view bytes) {
  Narrowed out(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      out.Put(c);
      ++i;
      continue;
    }
    const uint32_t value = DecodeUtf8Sequence(bytes, i);
    if (value > 0xFFFF) {
      // Two UTF-16 units, and neither is a character of the code page.
      out.Put(0xD800);
      out.Put(0xDC00);
    } else {
      out.Put(value);
    }
  }
  return out.Take();
}

DecodedText Decode(std::string contents) {
  const std::string_view bytes = contents;
  const ByteOrderMark mark = SniffByteOrderMark(bytes);
  switch (mark.Encoding) {
    case TextEncoding::Utf8:
      return NarrowUtf8(bytes.substr(mark.Length));
    case TextEncoding::Utf16LittleEndian:
      return NarrowUtf16(bytes.substr(mark.Length), false);
    case TextEncoding::Utf16BigEndian:
      return NarrowUtf16(bytes.substr(mark.Length), true);
    case TextEncoding::Bytes:
      break;
  }
  return {std::move(contents), {}};
}

// --- Lines ----------------------------------------------------------------

struct IniLine {
  int Number;
  bool IsSection;
  std::string_view Name;  // as written, NUL bytes included
  bool HasValue;
  std::string_view Value;
};

IniLine ClassifyLine(int number, std::string_view raw) {
  if (raw[0] == '[') {
    const std::size_t close = raw.rfind(']');
    if (close != std::string_view::npos) return {number, true, TrimIniBlanks(raw.substr(1, close - 1)), false, {}};
    // Without a closing bracket the line is an ordinary key line.
  }
  const std::size_t equals = raw.find('=');
  if (equals == std::string_view::npos) return {number, false, raw, false, {}};
  return {number, false, TrimIniBlanks(raw.substr(0, equals)), true, TrimIniBlanks(raw.substr(equals + 1))};
}

// Calls `visit(line)` for every non-blank line of the text until it returns
// false.
template <typename Visit>
void ForEachIniLine(std::string_view text, Visit visit) {
  ForEachTextLine(
      text.size(), [&](std::size_t i) { return text[i] == '\r'; }, [&](std::size_t i) { return text[i] == '\n'; },
      [&](int number, std::size_t begin, std::size_t end) {
        const std::string_view raw = TrimIniBlanks(text.substr(begin, end - begin));
        return raw.empty() || visit(ClassifyLine(number, raw));
      });
}

// Whether a name of the text is the asked one. Names are compared without
// regard to ASCII letter case; a character that the code page lacks never
// matches.
bool NameIs(std::string_view stored, std::string_view wanted, std::string_view text, const std::vector<bool>& foreign) {
  if (!SameLetters(stored, wanted)) return false;
  if (foreign.empty()) return true;
  const std::size_t offset = static_cast<std::size_t>(stored.data() - text.data());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (foreign[offset + i]) return false;
  }
  return true;
}

// Calls `visit(line, name, value, dropped)` for every key line of the first
// section whose name is `section`, with the name and value cut at NUL, until
// it returns false. Keys before the first section header belong to a section
// without name. `dropped` marks a line that the profile functions leave out
// when they load the file.
template <typename Visit>
void VisitSectionLines(std::string_view text, const std::vector<bool>& foreign, std::string_view section, Visit visit) {
  bool inSection = section.empty();
  bool found = inSection;
  bool havePrevious = false;
  bool previousNameEmpty = false;
  ForEachIniLine(text, [&](const IniLine& line) {
    if (line.IsSection) {
      if (found) return false;
      inSection = found = NameIs(UpToNul(line.Name), section, text, foreign);
      havePrevious = false;
      return true;
    }
    const std::string_view name = UpToNul(line.Name);
    // A line with nothing before its "=" right after a key whose name reads
    // empty is dropped entirely when the profile functions load the file.
    const bool dropped = line.Name.empty() && havePrevious && previousNameEmpty;
    if (!dropped) {
      havePrevious = true;
      previousNameEmpty = name.empty();
    }
    return !inSection || visit(line, name, UpToNul(line.Value), dropped);
  });
}

// The same for the lines that the profile functions keep.
template <typename Visit>
void VisitFirstSection(std::string_view text, const std::vector<bool>& foreign, std::string_view section, Visit visit) {
  VisitSectionLines(text, foreign, section,
                    [&](const IniLine& line, std::string_view name, std::string_view value, bool dropped) {
                      return dropped || visit(line, name, value);
                    });
}

}  // namespace

IniFile::IniFile(std::string contents) {
  auto decoded = Decode(std::move(contents));
  text_ = std::move(decoded.first);
  foreign_ = std::move(decoded.second);
  ForEachIniLine(text_, [&](const IniLine& line) {
    if (line.IsSection) {
      const std::string_view name = UpToNul(line.Name);
      headers_.push_back({static_cast<std::size_t>(name.data() - text_.data()), name.size(), line.Number});
    }
    return true;
  });
}

bool IniFile::HasSection(std::string_view section) const {
  const std::string_view wanted = TrimIniBlanks(section);
  // Keys before the first header belong to the section without a name.
  if (wanted.empty()) return true;
  for (const Header& header : headers_) {
    if (NameIs(std::string_view(text_).substr(header.NameBegin, header.NameLength), wanted, text_, foreign_)) return true;
  }
  return false;
}

std::optional<std::string_view> IniFile::Value(std::string_view section, std::string_view key) const {
  const std::optional<IniKeyLine> line = KeyLine(section, key);
  if (!line || !line->HasValue) return std::nullopt;
  return StripQuotes(line->Value);
}

std::optional<IniKeyLine> IniFile::KeyLine(std::string_view section, std::string_view key) const {
  const std::string_view wanted = TrimIniBlanks(key);
  std::optional<IniKeyLine> found;
  if (!HasSection(section)) return found;
  VisitFirstSection(text_, foreign_, TrimIniBlanks(section),
                    [&](const IniLine& line, std::string_view name, std::string_view value) {
                      if (!NameIs(name, wanted, text_, foreign_)) return true;
                      found = IniKeyLine{line.Number, name, line.HasValue, value, IsComment(name), false};
                      return false;
                    });
  return found;
}

std::vector<IniKeyLine> IniFile::SectionLines(std::string_view section) const {
  std::vector<IniKeyLine> lines;
  if (!HasSection(section)) return lines;
  VisitSectionLines(text_, foreign_, section,
                    [&](const IniLine& line, std::string_view name, std::string_view value, bool dropped) {
                      lines.push_back({line.Number, name, line.HasValue, value, IsComment(name), dropped});
                      return true;
                    });
  return lines;
}

std::vector<IniKeyLine> IniFile::KeyLines(std::string_view section) const {
  std::vector<IniKeyLine> keys;
  if (!HasSection(section)) return keys;
  VisitFirstSection(text_, foreign_, section, [&](const IniLine& line, std::string_view name, std::string_view value) {
    if (line.HasValue && !IsComment(name)) keys.push_back({line.Number, name, true, value, false, false});
    return true;
  });
  // The key list is a run of NUL-terminated names, and the profile functions
  // take one that starts with an empty name for no list at all.
  if (!keys.empty() && keys.front().Key.empty()) keys.clear();
  return keys;
}

std::vector<IniKeyValue> IniFile::KeyValues(std::string_view section) const {
  if (!HasSection(section)) return {};
  // A lookup finds the first line of the name, and never a name with a
  // character that the code page lacks.
  std::unordered_map<std::string, IniKeyLine> firstOfName;
  VisitFirstSection(text_, foreign_, TrimIniBlanks(section),
                    [&](const IniLine& line, std::string_view name, std::string_view value) {
                      if (NameIs(name, name, text_, foreign_)) {
                        firstOfName.emplace(FoldedText(name),
                                            IniKeyLine{line.Number, name, line.HasValue, value, IsComment(name), false});
                      }
                      return true;
                    });
  std::vector<IniKeyValue> values;
  for (const IniKeyLine& key : KeyLines(section)) {
    IniKeyValue entry{key, std::nullopt, {}};
    const auto first = firstOfName.find(FoldedText(TrimIniBlanks(key.Key)));
    if (first != firstOfName.end()) {
      entry.ValueLine = first->second;
      if (first->second.HasValue) entry.Value = StripQuotes(first->second.Value);
    }
    values.push_back(entry);
  }
  return values;
}

std::vector<std::string_view> IniFile::KeyNames(std::string_view section) const {
  std::vector<std::string_view> names;
  for (const IniKeyLine& key : KeyLines(section)) names.push_back(key.Key);
  return names;
}

std::vector<int> IniFile::SectionHeaderLines(std::string_view section) const {
  const std::string_view wanted = TrimIniBlanks(section);
  std::vector<int> lines;
  for (const Header& header : headers_) {
    if (NameIs(std::string_view(text_).substr(header.NameBegin, header.NameLength), wanted, text_, foreign_))
      lines.push_back(header.Line);
  }
  return lines;
}

std::vector<IniSectionHeader> IniFile::SectionHeaders() const {
  std::vector<IniSectionHeader> headers;
  headers.reserve(headers_.size());
  for (const Header& header : headers_)
    headers.push_back({header.Line, std::string_view(text_).substr(header.NameBegin, header.NameLength)});
  return headers;
}

std::vector<IniEntry> IniFile::SectionValues(std::string_view section, std::size_t maxEntries) const {
  std::vector<std::string_view> names = KeyNames(section);
  if (names.size() > maxEntries) names.resize(maxEntries);
  std::vector<IniEntry> entries;
  entries.reserve(names.size());
  for (std::string_view name : names) entries.push_back({name, Value(section, name).value_or(std::string_view())});
  return entries;
}
