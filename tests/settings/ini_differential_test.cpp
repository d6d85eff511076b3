// Reads INI texts with the Windows profile functions and with IniFile and
// asserts the same answers. Runs where those functions exist: on Windows, and
// under Wine in the cross build.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ini_cases.h"
#include "ini_file.h"

namespace {

// A value that no case holds, to tell the default from a value.
constexpr const char* DefaultSentinel = "<kf-default>";

// A fresh file for every text: the profile functions cache files by name.
class ProfileFile {
 public:
  explicit ProfileFile(const std::string& contents) : path_(NewPath()) {
    std::ofstream out(path_, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // Room for every answer: a listing is never longer than the file's
    // characters plus one NUL per line and the closing NUL.
    capacity_ = 2 * contents.size() + 16;
  }
  // A name that no file has.
  ProfileFile() : path_(NewPath()), capacity_(16) {}
  ~ProfileFile() { DeleteFileA(path_.c_str()); }
  ProfileFile(const ProfileFile&) = delete;
  ProfileFile& operator=(const ProfileFile&) = delete;

  std::optional<std::string> Value(const std::string& section, const std::string& key) const {
    std::vector<char> buffer(capacity_);
    const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), DefaultSentinel, buffer.data(),
                                             static_cast<DWORD>(buffer.size()), path_.c_str());
    std::string value(buffer.data(), n);
    if (value == DefaultSentinel) return std::nullopt;
    return value;
  }

  std::vector<std::string> KeyNames(const std::string& section) const {
    std::vector<char> buffer(capacity_);
    const DWORD n = GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(),
                                             static_cast<DWORD>(buffer.size()), path_.c_str());
    return Split(buffer, n);
  }

  // The key list, then one lookup per key with an empty default.
  std::vector<std::string> SectionValues(const std::string& section) const {
    std::vector<std::string> out;
    for (const std::string& key : KeyNames(section)) out.push_back(key + "=" + Value(section, key).value_or(""));
    return out;
  }

 private:
  static std::string NewPath() {
    static unsigned counter = 0;
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + "kf-ini-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter) +
           ".ini";
  }

  // The answer is a run of NUL-terminated strings, `n` characters long
  // without the closing NUL; an empty string may stand among them.
  static std::vector<std::string> Split(const std::vector<char>& buffer, DWORD n) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < n) {
      const std::string item(buffer.data() + i);
      out.push_back(item);
      i += item.size() + 1;
    }
    return out;
  }

  std::string path_;
  std::size_t capacity_;
};

std::optional<std::string> Owned(std::optional<std::string_view> v) {
  return v ? std::optional<std::string>(std::string(*v)) : std::nullopt;
}

std::vector<std::string> Strings(const std::vector<std::string_view>& views) {
  return std::vector<std::string>(views.begin(), views.end());
}

std::vector<std::string> Rendered(const std::vector<IniEntry>& entries) {
  std::vector<std::string> out;
  for (const IniEntry& e : entries) {
    out.push_back(std::string(e.Key) + "=" + std::string(e.Value));
  }
  return out;
}

// Answers as short printable text, so that a failure on a long line stays
// readable: the middle of a long text is replaced by its length and hash.
std::string Shown(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      static const char Hex[] = "0123456789ABCDEF";
      out += "\\x";
      out += Hex[c >> 4];
      out += Hex[c & 15];
    }
  }
  if (out.size() <= 200) return '"' + out + '"';
  return '"' + out.substr(0, 60) + "...<" + std::to_string(s.size()) + " bytes, hash " +
         std::to_string(std::hash<std::string>()(s)) + ">..." + out.substr(out.size() - 60) + '"';
}

std::string Shown(const std::optional<std::string>& v) { return v ? Shown(*v) : "(default)"; }

std::string Shown(const std::vector<std::string>& list) {
  std::string out = "{";
  for (const std::string& s : list) out += " " + Shown(s);
  return out + " }";
}

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// Asks both readers everything about `sections` of `contents`: the listings
// and the value of every listed key, of `extraKeys`, and of case and blank
// variants of them.
void ExpectSameAnswers(const std::string& contents, const std::vector<std::string>& sections,
                       const std::vector<std::string>& extraKeys) {
  const ProfileFile profile(contents);
  const IniFile ini(contents);
  for (const std::string& section : sections) {
    SCOPED_TRACE("section " + Shown(section));
    const std::vector<std::string> keyNames = profile.KeyNames(section);
    EXPECT_EQ(Shown(Strings(ini.KeyNames(section))), Shown(keyNames));
    EXPECT_EQ(Shown(Rendered(ini.SectionValues(section, SIZE_MAX))), Shown(profile.SectionValues(section)));

    std::set<std::string> keys(extraKeys.begin(), extraKeys.end());
    for (const std::string& key : keyNames) keys.insert(key);
    for (const std::string& key : std::set<std::string>(keys)) {
      keys.insert(Upper(key));
      keys.insert(" " + key + "\t");
    }
    for (const std::string& key : keys) {
      EXPECT_EQ(Shown(Owned(ini.Value(section, key))), Shown(profile.Value(section, key))) << "key " << Shown(key);
    }
  }
}

TEST(IniDifferential, EveryCaseAnswersAsTheProfileFunctions) {
  for (const IniCase& c : IniCases()) {
    SCOPED_TRACE(c.Rule);
    std::vector<std::string> keys;
    for (const auto& value : c.Values) keys.push_back(value.first);
    ExpectSameAnswers(c.Contents, {c.Section, Upper(c.Section), " " + c.Section + "\t"}, keys);
  }
}

TEST(IniDifferential, ExpectedAnswersOfTheCasesAreThoseOfTheProfileFunctions) {
  for (const IniCase& c : IniCases()) {
    SCOPED_TRACE(c.Rule);
    const ProfileFile profile(c.Contents);
    for (const auto& [key, value] : c.Values) {
      EXPECT_EQ(Shown(profile.Value(c.Section, key)), Shown(value)) << "key " << Shown(key);
    }
    EXPECT_EQ(Shown(profile.KeyNames(c.Section)), Shown(c.Keys));
  }
}

TEST(IniDifferential, MissingFileReadsAsEmpty) {
  const ProfileFile profile;
  const IniFile ini("");
  EXPECT_EQ(profile.Value("s", "a"), std::nullopt);
  EXPECT_EQ(Owned(ini.Value("s", "a")), std::nullopt);
  EXPECT_TRUE(profile.KeyNames("s").empty());
  EXPECT_TRUE(profile.SectionValues("s").empty());
  EXPECT_TRUE(ini.SectionValues("s", SIZE_MAX).empty());
}

// Where the reader parts from the profile functions on purpose; kept here so
// that a change on either side shows.
TEST(IniDifferential, KnownDifferences) {
  // Characters that code page 1252 lacks: the platform's conversion picks a
  // look-alike (Ā→A, fullwidth 6→6, minus sign→hyphen, ideographic space→
  // space), the reader '?'. Such texts are no key code either way, except
  // fullwidth digits and signs, which a Windows reader would accept.
  const std::string contents =
      Utf16("[s]\r\na=", false) + Utf16Units({0x0100, 0xFF16, 0x2212, 0x3000, '\r', '\n'}) + Utf16("b=1\r\n", false).substr(2);
  const ProfileFile profile(contents);
  const IniFile ini(contents);
  EXPECT_EQ(Shown(profile.Value("s", "a")), Shown(std::string("A6- ")));
  EXPECT_EQ(Shown(Owned(ini.Value("s", "a"))), Shown(std::string("????")));
  EXPECT_EQ(Shown(profile.Value("s", "b")), Shown(Owned(ini.Value("s", "b"))));

  // A name longer than 32,767 characters cannot be passed to the ANSI
  // functions (their conversion of the argument fails), so they answer with
  // the default; the reader finds the key. The listings agree.
  const std::string longKey(40000, 'k');
  const ProfileFile longProfile("[s]\n" + longKey + "=1\n");
  const IniFile longIni("[s]\n" + longKey + "=1\n");
  EXPECT_EQ(longProfile.Value("s", longKey), std::nullopt);
  EXPECT_EQ(Owned(longIni.Value("s", longKey)), "1");
  EXPECT_EQ(Shown(longProfile.KeyNames("s")), Shown(Strings(longIni.KeyNames("s"))));
}

// Texts made of the characters that matter to the rules, in random order:
// brackets, "=", ";", quotes, blanks of every kind, line ends, NUL and a few
// letters in both cases; some as UTF-8 and UTF-16 text. One sequence of
// texts, asked in batches that may run in processes of their own: every
// call to the profile functions goes through Wine's one server, slow under
// emulation.
constexpr int RandomTexts = 400;
constexpr int RandomBatches = 8;
static_assert(RandomTexts % RandomBatches == 0, "every batch asks as many texts");

std::string RandomText(std::mt19937& random, int i) {
  static const char Alphabet[] = "[]=;\"' \t\r\n\x0b\x1a" "aAbsS\xe9\xc9";
  const std::string alphabet(Alphabet, sizeof(Alphabet) - 1);
  const std::string withNul = alphabet + '\0';
  const std::string& chars = i % 4 == 0 ? withNul : alphabet;
  std::string contents;
  const std::size_t length = random() % 60;
  if (i % 10 == 5) {
    // UTF-16, with characters that code page 1252 has and lacks (those
    // that it has no look-alike for: look-alikes are a known difference).
    std::vector<unsigned> units;
    for (std::size_t j = 0; j < length; ++j) {
      const std::size_t pick = random() % (chars.size() + 3);
      units.push_back(pick < chars.size() ? static_cast<unsigned char>(chars[pick])
                                          : std::vector<unsigned>{0x20AC, 0x0627, 0x4E00}[pick - chars.size()]);
    }
    contents = "\xFF\xFE" + Utf16Units(units);
  } else {
    if (i % 10 == 0) contents = "\xEF\xBB\xBF";
    for (std::size_t j = 0; j < length; ++j) contents += chars[random() % chars.size()];
  }
  return contents;
}

class RandomTextBatch : public ::testing::TestWithParam<int> {};

TEST_P(RandomTextBatch, AnswersAsTheProfileFunctions) {
  const int first = GetParam() * (RandomTexts / RandomBatches);
  const int end = first + RandomTexts / RandomBatches;
  std::mt19937 random(20240601);
  for (int i = 0; i < end; ++i) {
    // The texts before this batch are made and passed over, so that every
    // batch asks about the same texts whichever runs.
    const std::string contents = RandomText(random, i);
    if (i < first) continue;
    SCOPED_TRACE("contents " + Shown(contents));
    ExpectSameAnswers(contents, {"s", "S", " s ", "a", "b", "[s", "s]", "\xE9", "\xC9", "", " "},
                      {"a", "b", ";", " ", "", "\xE9", "\xC9"});
    if (::testing::Test::HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(IniDifferential, RandomTextBatch, ::testing::Range(0, RandomBatches));

}  // namespace
