/*
 * Pairs INI texts with the answers expected for them, and builds the texts that a plain literal
 * cannot hold: those with NUL bytes or in UTF-16. Callers walk the one shared table, write or
 * parse each case's bytes, and compare lookups and key lists with the stored answers. Texts and
 * answers are raw byte strings, so a letter beyond ASCII in an answer stands as its code page 1252
 * byte, whatever the encoding of the file text. A UTF-16 text begins with Utf16, which writes the
 * byte-order mark, and goes on with Utf16Units, which writes none.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Texts of INI files with the answers of the Windows profile functions for
// one section of each: a key's value (GetPrivateProfileStringA with a key;
// nullopt when the default comes back) and the key list (the same without a
// key). The native tests check the reader against the answers; the
// differential test under Wine checks the answers against the profile
// functions themselves.
struct IniCase {
  const char* Rule;
  std::string Contents;
  // The name as it is asked for, which may differ from the file's spelling: " player1 " still
  // finds values under [player1], but its key list is empty.
  std::string Section;
  // An empty string and nullopt are different answers: e="" in the file gives an empty value,
  // while a line without '=' gives nullopt.
  std::vector<std::pair<std::string, std::optional<std::string>>> Values;
  // In file order and spelling, repeats included, because the whole sequence is compared: k, K, k
  // stays three entries.
  std::vector<std::string> Keys;
};

// A literal with NUL bytes inside, taken whole.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  // N counts the literal's closing NUL, so "a\0b" has N = 4 and yields 3 bytes. Passing the length
  // keeps the copy from stopping at the first NUL.
  return std::string(text, N - 1);
}

// The mark is written on every call, so a second result appended to a text must lose its first two
// bytes.
inline std::string Utf16(const std::string& ascii, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    // Just one of the two zero bytes is written per character: 'A' becomes 00 41 in big-endian
    // order and 41 00 in little-endian.
    if (bigEndian) out.push_back('\0');
    out.push_back(c);
    if (!bigEndian) out.push_back('\0');
  }
  return out;
}

// UTF-16LE code units, with no byte-order mark.
inline std::string Utf16Units(const std::vector<unsigned>& units) {
  std::string out;
  for (unsigned u : units) {
    // Low byte first: 0x20AC becomes AC 20. A unit must fit 16 bits, as higher bits are lost in
    // the casts; a larger character goes in as its surrogate pair, such as 0xD83D, 0xDE00.
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}

inline const std::vector<IniCase>& IniCases() {
  using S = std::string;
  const std::optional<std::string> missing;
  // Built once, on the first call. When adding texts, note that a \x escape swallows every hex
  // digit after it, so a following 0-9 or a-f needs a split literal. In the code page 1252 case,
  // 0x20AC gives byte 80 and 0x0081 stays 81, but 0x0080 gives '?', since byte 80 is taken by the
  // euro sign; the surrogate pair gives two '?'.
  static const std::vector<IniCase> cases = {
      {"section and key names ignore ASCII letter case", "[PlAyEr1]\nKey=1\n", "player1",
       {{"KEY", "1"}, {"key", "1"}, {"Key", "1"}}, {"Key"}},
      {"blanks (tab, LF, VT, FF, CR, ^Z, space) around lines, names and values are dropped",
       " \t[\x0b player1 \x1a]\t\n \x0b 65 \t=\x0c 66 \x1a\n", "player1",
       {{"65", "66"}, {" 65\t", "66"}}, {"65"}},
      {"the value lookup ignores blanks around the asked names, the listings do not",
       "[player1]\n65=66\n", " player1 ", {{"65", "66"}}, {}},
      {"inner blanks stay", "[s]\na b = c  d\n", "s", {{"a b", "c  d"}, {"ab", missing}}, {"a b"}},
      {"other control characters are no blanks", "[s]\n\x01k\x02=\x03v\x7f\n", "s",
       {{"\x01k\x02", "\x03v\x7f"}, {"k", missing}}, {"\x01k\x02"}},
      {"matching quotes around a value are dropped by the value lookup only",
       "[s]\nd=\"66\"\ns='66'\nm=\"66'\nq=\"\ne=\"\"\n\"n\"=2\ni=a\"b\"\n", "s",
       {{"d", "66"}, {"s", "66"}, {"m", "\"66'"}, {"q", "\""}, {"e", ""}, {"\"n\"", "2"}, {"n", missing},
        {"i", "a\"b\""}},
       {"d", "s", "m", "q", "e", "\"n\"", "i"}},
      {"lines whose key starts with ';' are left out of the listings, yet a lookup finds them",
       "[s]\n;a=1\n; note\n  ;b=2\nc=3 ;no comment\n", "s",
       {{";a", "1"}, {"c", "3 ;no comment"}}, {"c"}},
      {"a line without '=' is no key and has no value",
       "[s]\na=1\nlonely\nb=2\n", "s", {{"lonely", missing}, {"b", "2"}}, {"a", "b"}},
      {"a key without '=' hides a later one of the same name", "[s]\nk\nk=1\n", "s", {{"k", missing}},
       {"k"}},
      {"only the first of repeated keys is found, all are listed", "[s]\nk=1\nK=2\nk=3\n", "s",
       {{"k", "1"}, {"K", "1"}}, {"k", "K", "k"}},
      {"only the first of repeated sections counts", "[s]\na=1\n[t]\nx=0\n[S]\na=2\nb=3\n[s]\nc=4\n", "s",
       {{"a", "1"}, {"b", missing}, {"c", missing}, {"x", missing}}, {"a"}},
      {"an empty name counts, except right after another empty name",
       "[s]\nb=0\n=5\n=6\na=1\n=7\n", "s", {{"a", "1"}, {" ", "5"}, {"", "5"}}, {"b", "", "a", ""}},
      {"a key list that starts with an empty name reads as no list", "[s]\n=5\na=1\n", "s", {{"", "5"}},
       {}},
      {"keys before the first section belong to none", "a=1\n[s]\nb=2\n", "s",
       {{"a", missing}, {"b", "2"}}, {"b"}},
      {"a section name reaches to the last ']'; text after it is ignored",
       "[s] trailing\na=1\n[t\nb=2\n[x]y] z\nc=3\n", "s", {{"a", "1"}, {"[t", missing}, {"b", "2"}},
       {"a", "b"}},
      {"brackets inside a section name stay", "[[u]]\nc=3\n[w]]\nd=4\n", "[u]", {{"c", "3"}}, {"c"}},
      {"a value reaches to the end of its line", "[s]\na==b=c\n", "s", {{"a", "=b=c"}}, {"a"}},
      {"CR, LF and CR LF all end a line", "[s]\r\na=1\r\n\r\nb=2\rc=3\n\n\rd=4", "s",
       {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}, {"a", "b", "c", "d"}},
      {"a name or a value ends at a NUL byte",
       Bytes("[s]\na\0b=1\nc=x\0y\n\0d=2\ne=3\n[u\0v]\nf=4\n"), "s",
       {{"a", "1"}, {"c", "x"}, {"e", "3"}, {"d", missing}, {"", "2"}, {"f", missing}}, {"a", "c", "", "e"}},
      {"a section name ends at a NUL byte", Bytes("[s]\na\0b=1\nc=x\0y\n\0d=2\ne=3\n[u\0v]\nf=4\n"), "u",
       {{"f", "4"}}, {"f"}},
      {"a missing section reads as empty", "[s]\na=1\n", "t", {{"a", missing}}, {}},
      {"an empty file reads as empty", "", "s", {{"a", missing}}, {}},
      {"a file with a UTF-8 byte-order mark is UTF-8 text", "\xEF\xBB\xBF[s]\na=1\n\xC3\xA9=\xC3\xBF\n", "s",
       {{"a", "1"}, {"\xE9", "\xFF"}}, {"a", "\xE9"}},
      {"a file with a UTF-16LE byte-order mark is UTF-16 text",
       Utf16("[s]\r\na=1\r\n ;c=2\r\nb = \"3\"\r\n", false) + Utf16Units({0xE9, '=', 0xFF, '\r', '\n'}), "s",
       {{"a", "1"}, {"b", "3"}, {"\xE9", "\xFF"}}, {"a", "b", "\xE9"}},
      {"a file with a UTF-16BE byte-order mark is UTF-16 text", Utf16("[s]\r\na=1\r\n", true), "s",
       {{"a", "1"}}, {"a"}},
      {"any other file is read byte by byte", "[s]\n\xE9=\xFF\x80\n\xEF\xBB\xBF=1\n", "s",
       {{"\xE9", "\xFF\x80"}, {"\xEF\xBB\xBF", "1"}}, {"\xE9", "\xEF\xBB\xBF"}},
      {"long lines are read whole", "[s]\n" + S(30000, 'k') + "=" + S(70000, 'v') + "\nb=2\n", "s",
       {{S(30000, 'k'), S(70000, 'v')}, {"b", "2"}}, {S(30000, 'k'), "b"}},
      {"letters beyond ASCII are compared as they are", "[\xC9]\n\xE9=1\n[\xE9]\n\xC9=2\n", "\xE9",
       {{"\xC9", "2"}, {"\xE9", missing}}, {"\xC9"}},
      {"UTF-8 that is malformed reads as '?', one for each point where a sequence fails",
       "\xEF\xBB\xBF[s]\na=\x80|\xE2\x82|\xED\xA0\x80|\xC0\xAF|\xF5\x80|\xE0\x80\x80|\xF4\x90\x80\x80|\xE9\n", "s",
       {{"a", "?|?|??|??|??|??|???|?"}}, {"a"}},
      {"Unicode text reads as characters of code page 1252, others as '?'",
       Utf16("[s]\r\na=", false) + Utf16Units({0x20AC, 0x0160, 0x00E9, 0x0081, 0x0080, 0xD83D, 0xDE00, 0x0627}), "s",
       {{"a", "\x80\x8A\xE9\x81????"}}, {"a"}},
      {"a character beyond 16 bits in UTF-8 reads as two", "\xEF\xBB\xBF[s]\na=\xF0\x9F\x98\x80\xE2\x82\xAC\n",
       "s", {{"a", "??\x80"}}, {"a"}},
  };
  return cases;
}
