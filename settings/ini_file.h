#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One key of a section with its value.
struct IniEntry {
  std::string_view Key;
  std::string_view Value;
};

// A line of a section, with its place in the file.
struct IniKeyLine {
  int Line;  // 1-based; CR LF, a CR alone and an LF alone each end a line
  std::string_view Key;    // up to its first NUL
  bool HasValue;           // the line has an "="
  std::string_view Value;  // as written, quotes kept, up to its first NUL
  bool IsComment;
  bool Dropped;  // left out when the profile functions load the file
};

// A section header, "[name]", with its place in the file.
struct IniSectionHeader {
  int Line;
  std::string_view Name;  // trimmed, up to its first NUL
};

// A key of a section with what a lookup by its name finds.
struct IniKeyValue {
  IniKeyLine Key;
  std::optional<IniKeyLine> ValueLine;  // the line that Value() reads for its name
  std::string_view Value;               // what Value() gives, or empty when it gives nothing
};

// An INI file held in memory, read by the rules of the Windows profile
// functions (GetPrivateProfileStringA and its kin), since a
// Windows user's settings file is written for them:
// - a file that starts with a UTF-8 or UTF-16 byte-order mark is Unicode text,
//   read as characters of the Western ANSI code page (1252); a character that
//   it lacks reads as '?', and a name holding one cannot be asked for. Any
//   other file is taken byte by byte;
// - lines end at CR or LF; tab, LF, VT, FF, CR, ^Z and space are blanks, and
//   blanks around a line, around a section name and on both sides of the
//   first "=" are dropped;
// - a line "[name]" starts a section (up to the last "]"; text after it is
//   ignored); names are compared without regard to ASCII letter case;
// - only the first section of a name counts; within it, the first key of a
//   name counts;
// - a name or value ends at its first NUL byte;
// - lines whose key starts with ";" are comments, left out of the listings
//   (a lookup by name still finds them).
// Memory stays linear in the file's size: the text is kept once and every
// answer is found by one pass over it; views point into the text.
class IniFile {
 public:
  explicit IniFile(std::string contents);

  // GetPrivateProfileStringA with a key: the value of `key` in `section`,
  // with one pair of matching quotes around it dropped; nothing when the
  // file, the section or the key is missing, or the key's line has no "=".
  // Blanks around both names are ignored.
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;

  // GetPrivateProfileStringA without a key: the names of the keys of
  // `section` whose lines have an "=", in file order.
  std::vector<std::string_view> KeyNames(std::string_view section) const;

  // The first `maxEntries` keys of `section` in file order, each with the
  // value that Value() gives for its name, or the empty text when it gives
  // none: the key list, then one lookup per key, as a settings reader built
  // on the profile functions sees a section. A repeated key thus shows the
  // value of its first line each time.
  std::vector<IniEntry> SectionValues(std::string_view section, std::size_t maxEntries) const;

  // The lines behind the answers above, for tools that point at a line.
  // The line that Value() reads for `key`: the first of its name, which may
  // lack an "=".
  std::optional<IniKeyLine> KeyLine(std::string_view section, std::string_view key) const;
  // Every non-blank line of `section` in file order: comments, lines without
  // "=" and lines that the profile functions drop included.
  std::vector<IniKeyLine> SectionLines(std::string_view section) const;
  // The lines of the keys that KeyNames() lists, one for each, in its order.
  std::vector<IniKeyLine> KeyLines(std::string_view section) const;
  // The keys of KeyLines(), each with what Value() finds for its name: the
  // same answers in one pass over the section, for sections of any size.
  std::vector<IniKeyValue> KeyValues(std::string_view section) const;
  // The line of every section header of the name: only the first is read.
  std::vector<int> SectionHeaderLines(std::string_view section) const;
  // Every section header, whatever its name, in file order.
  std::vector<IniSectionHeader> SectionHeaders() const;

 private:
  // Whether a section of the name is there, so that a question about a
  // section the file lacks costs no pass over it: a reader asks about
  // sixteen tables, most of them absent.
  bool HasSection(std::string_view section) const;

  std::string text_;
  // For Unicode text: the places of characters that the code page lacks.
  std::vector<bool> foreign_;
  // Every section header in file order: its name's place in the text (up
  // to its first NUL) and its line. Places, not views: a moved text of a
  // few bytes moves its characters.
  struct Header {
    std::size_t NameBegin, NameLength;
    int Line;
  };
  std::vector<Header> headers_;
};
