/*
 * Feeds small settings files, written as strings, to the review and compares its findings, reduced
 * to line and kind, with an exact list. Other tests run the same text through the real loader with
 * a recording report and demand that the findings for refused texts match the error boxes one for
 * one. The rest checks wording: how a refused text is trimmed or cut, what is said for a program
 * without pads or grab, and the printed check with its slots, effects and findings. The tests
 * share helpers but no state, so they can run in any order.
 */
#include "settings_review.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "ini_cases.h"
#include "key_maps.h"
#include "load_settings.h"
#include "project_file.h"
#include "settings_check.h"
#include "settings_recorders.h"

namespace {

using K = SettingsFindingKind;

struct Expected {
  int Line;
  K Kind;
  bool operator==(const Expected& o) const { return Line == o.Line && Kind == o.Kind; }
};

// GoogleTest uses this operator to print the lists when a comparison fails. It has to stand in the
// namespace of Expected to be found. The kind appears as its enum number.
std::ostream& operator<<(std::ostream& os, const Expected& e) {
  return os << "{line " << e.Line << ", kind " << static_cast<int>(e.Kind) << "}";
}

// Keeps the order of the review, so comparing the result with a case's list also checks that
// findings come in the right order.
std::vector<Expected> Found(const std::vector<SettingsFinding>& findings) {
  std::vector<Expected> found;
  for (const SettingsFinding& f : findings) found.push_back({f.Line, f.Kind});
  return found;
}

// Binary mode matters: text mode on Windows would turn CR LF into LF and could end early at a 0x1A
// byte, which would spoil UTF-16 files. A file that cannot be opened fails the test with its path,
// but the function still returns an empty string and the caller goes on.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Makes count entries with rising typed keys, one on each line. The keys sent run from 112 to 135
// and then start again: Entries(33, 65) begins with 65=112, its 25th entry is 89=112 and its last
// is 97=120.
std::string Entries(int count, int firstCode) {
  std::string text;
  // Function keys are sent: no player types them.
  for (int i = 0; i < count; ++i) text += std::to_string(firstCode + i) + "=" + std::to_string(112 + i % 24) + "\n";
  return text;
}

// Rule names the case in a failure, File is the whole text of the settings file, and Findings must
// match in number, order, line and kind.
struct ReviewCase {
  const char* Rule;
  std::string File;
  std::vector<Expected> Findings;
};

TEST(ReviewSettings, FindsEveryProblemOnItsLineInFileOrder) {
  const ReviewCase cases[] = {
      {"a sound file has no findings", "[settings]\naskplayer2=1\n[player1]\n87=104\n[player2]\n87=73\n", {}},
      {"no file at all: nothing is sent", "", {{0, K::NothingSent}}},
      {"a comment after the askplayer2 value", "[settings]\naskplayer2=1 ; two players\n",
       {{0, K::NothingSent}, {2, K::TextAfterValue}}},
      {"an askplayer2 value that is no number", "[settings]\n\naskplayer2=yes\n",
       {{0, K::NothingSent}, {3, K::AskPlayer2NotNumber}}},
      {"askplayer2 without '='", "[settings]\naskplayer2\n", {{0, K::NothingSent}, {2, K::AskPlayer2NotNumber}}},
      {"askplayer2 numbers the program reads without a word", "[settings]\naskplayer2=0x2\n[Settings]\n",
       {{0, K::NothingSent}, {3, K::RepeatedSection}}},
      {"a repeated askplayer2 line is never read", "[settings]\nAskPlayer2=1\nx=2\naskplayer2=0\n",
       {{0, K::NothingSent}, {4, K::RepeatedKey}}},
      {"refused texts of both players, source before target",
       "[player1]\nW=0x57\nx=y\n65=\n[player2]\n66=0x4Z\n",
       {{2, K::RefusedText}, {3, K::RefusedText}, {3, K::RefusedText}, {4, K::RefusedText}, {6, K::RefusedText}}},
      {"entries past the 32nd are never read, not even refused",
       "[player1]\n" + Entries(32, 65) + "1x=2\n" + "200=201\n",
       {{34, K::BeyondLastSlot}, {35, K::BeyondLastSlot}}},
      {"a repeated key: the same code, then the same name",
       "[player1]\n65=66\n0x41=67\n65=68\n", {{3, K::RepeatedKey}, {4, K::RepeatedKey}}},
      {"typed keys that never arrive",
       "[player1]\n160=96\n165=97\n0=98\n1=99\n255=100\n0xE7=101\n0x141=102\n16=103\n91=105\n",
       {{2, K::TypedKeyNeverArrives}, {3, K::TypedKeyNeverArrives}, {4, K::TypedKeyNeverArrives},
        {5, K::TypedKeyNeverArrives}, {6, K::TypedKeyNeverArrives}, {7, K::TypedKeyNeverArrives},
        {8, K::TypedKeyNeverArrives}}},
      {"keys sent from the extended block; an entry that never counts sends nothing",
       "[player1]\n87=38\n65=0x6F\n83=104\n68=163\n87=37\n",
       {{2, K::ExtendedKeySent}, {3, K::ExtendedKeySent}, {5, K::ExtendedKeySent}, {6, K::RepeatedKey}}},
      {"a key sent that a player also types",
       "[player1]\n87=65\n65=96\n[player2]\n66=87\n",
       {{2, K::SentKeyAlsoTyped}, {5, K::SentKeyAlsoTyped}}},
      {"both players send the same key", "[player2]\n87=104\n[player1]\n87=104\n65=97\n",
       {{4, K::SameKeySentByAnother}}},
      {"a first line with nothing before '=' empties the section", "[player1]\n; note\n=5\n65=66\n=7\n",
       {{0, K::NothingSent}, {3, K::SectionEmptied}}},
      {"only the first section of a name is read", "[player1]\n65=66\n[Player1]\n67=68\n[player1]\n",
       {{3, K::RepeatedSection}, {5, K::RepeatedSection}}},
      {"a line without '=' takes no slot", "[player1]\nW\n65=66\n", {{2, K::LineWithoutEquals}}},
      {"text after what the program reads of a value or a key",
       "[player1]\n65=0x42              ; jump\n0x000000000000000041=97\n",
       {{2, K::TextAfterValue}, {3, K::TextAfterValue}, {3, K::TypedKeyNeverArrives}}},
      {"players decides, askplayer2 beside it is not read", "[settings]\naskplayer2=1\nplayers=4\n",
       {{0, K::NothingSent}, {2, K::AskPlayer2NotRead}}},
      {"a players count the program refuses, and then who plays is not known",
       "[settings]\nplayers=9\n[player3]\n", {{2, K::RefusedText}}},
      {"players without '='", "[settings]\nplayers\n", {{0, K::NothingSent}, {2, K::PlayersNotRead}}},
      {"a repeated players line is never read", "[settings]\nplayers=3\nPlayers=4\n",
       {{0, K::NothingSent}, {3, K::RepeatedKey}}},
      {"tables of players who do not play, never read, so never refused",
       "[settings]\nplayers=3\n[player4]\nzz=1\n[player3]\n65=66\n[player8]\n", {{3, K::TableOfNoPlayer},
                                                                                 {7, K::TableOfNoPlayer}}},
      {"without players two play", "[player3]\n65=66\n", {{0, K::NothingSent}, {1, K::TableOfNoPlayer}}},
      {"a repeated table of a player who plays", "[settings]\nplayers=5\n[player5]\n[player5]\n",
       {{0, K::NothingSent}, {4, K::RepeatedSection}}},
      {"keys sent and typed among three players",
       "[settings]\nplayers=3\n[player1]\n87=104\n[player3]\n66=104\n65=87\n[player2]\n67=104\n",
       {{6, K::SameKeySentByAnother}, {7, K::SentKeyAlsoTyped}, {9, K::SameKeySentByAnother}, {9, K::SameKeySentByAnother}}},
      {"a binary file has no table: nothing is sent",
       std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03[\xED\xC1=\x01\r\x00\n\x00", 20), {{0, K::NothingSent}}},
      {"entries that send 0 or whose typed key never arrives send nothing", "[player1]\n65=0\n160=96\n",
       {{0, K::NothingSent}, {3, K::TypedKeyNeverArrives}}},
      {"UTF-16 lines", Utf16("[player1]\r\n\r\n; c\r\nW=1\r\n", false), {{4, K::RefusedText}}},
      {"CR, LF and CR LF each end one line", "[player1]\r65=66\r\n\nabc=1\r\r\ndef=2", {{4, K::RefusedText},
                                                                                        {6, K::RefusedText}}},
  };
  for (const ReviewCase& c : cases) {
    SCOPED_TRACE(c.Rule);
    const std::vector<SettingsFinding> findings = ReviewSettings(c.File);
    std::string messages;
    // The comparison below leaves the messages out, so they are gathered here to show in a failure
    // what the review really said.
    for (const SettingsFinding& f : findings) messages += std::to_string(f.Line) + ": " + f.Message + "\n";
    EXPECT_EQ(Found(findings), c.Findings) << messages;
  }
}

TEST(ReviewSettings, SampleSettingsHaveNoFindings) {
  EXPECT_TRUE(ReviewSettings(ReadWholeFile(ProjectFile("dist/keyforker.ini"))).empty());
}

// The error boxes the program would show, in the words of the boxes: every
// file of the reader's cases, read once by the program and once by the
// review.
TEST(ReviewSettings, RefusedTextsAreTheProgramsErrorBoxes) {
  // The second text puts player 2's table before player 1's, so file order and player order differ
  // there.
  std::vector<std::string> files = {
      "[player1]\n  0xZZ =  41x  \nW=0x57\n65=\n0x41=\"66\"\n[player2]\n66=0x4Z\n-=--1\n",
      "[player2]\nq=1\n[player1]\n1=r\n",
      ReadWholeFile(ProjectFile("tests/settings/fixtures/two_players.ini")),
      ReadWholeFile(ProjectFile("tests/settings/fixtures/unicode_notepad.ini")),
  };
  for (const IniCase& c : IniCases()) {
    files.push_back(c.Contents);
    // The case's section as a player's table.
    files.push_back("[player1]\n" + c.Contents);
  }
  for (const std::string& file : files) {
    // Only the start of the text goes into the trace, to keep failures readable; substr accepts a
    // text shorter than 200 bytes.
    SCOPED_TRACE(file.substr(0, 200));
    RecordingReport report;
    MemorySettingsFile settings(file);
    LoadSettings(settings, report);
    std::vector<std::string> boxes;
    for (const std::string& call : report.Calls) {
      // The recorder also notes the request to end the program among its calls. That is no box and
      // has no finding, so it is left out before comparing.
      if (call != RecordingReport::EndRequest) boxes.push_back(call);
    }
    std::vector<std::string> refused;
    const std::vector<SettingsFinding> findings = ReviewSettings(file);
    for (const SettingsFinding& f : findings) {
      if (f.Kind == K::RefusedText) refused.push_back(f.Message);
    }
    // Sorting both lists takes the order out of the comparison but keeps repeats: a text refused
    // twice must appear twice on both sides.
    std::sort(boxes.begin(), boxes.end());
    std::sort(refused.begin(), refused.end());
    EXPECT_EQ(refused, boxes);
    // Must be true exactly when the loader showed at least one box. Findings of other kinds alone,
    // such as a repeated key, must not make it true.
    EXPECT_EQ(SettingsWouldBeRefused(findings), !boxes.empty());
  }
}

// Tabs and blanks around a key or value are not part of the refused text. A line with both sides
// refused gives two findings, the key first, and an empty value leaves nothing after the colon.
TEST(ReviewSettings, RefusedTextIsShownTrimmedAsTheBoxShowsIt) {
  const std::vector<SettingsFinding> findings = ReviewSettings("[player1]\n\t0xZZ =  41x \n65=\n");
  // Stops the test on a wrong count, since the indexes below would reach past the end of the list.
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(findings[0].Message, "Cant convert this number: 0xZZ");
  EXPECT_EQ(findings[1].Message, "Cant convert this number: 41x");
  EXPECT_EQ(findings[2].Message, "Cant convert this number: ");
}

// The error box names the refused text whole, as it always has; a finding,
// one line of a list among others, names its start and says it is cut.
TEST(ReviewSettings, ALongRefusedTextIsCutInTheFindingAndWholeInTheBox) {
  // Far longer than the 32 characters a finding shows, and long enough for the count in the note
  // to need its thousands comma.
  const std::string key(10000, 'A');
  const std::string file = "[player1]\n" + key + "=0x42\n";
  RecordingReport report;
  MemorySettingsFile settings(file);
  LoadSettings(settings, report);
  // Comparing the whole list also checks that there is one box only and that the request to end
  // follows it.
  EXPECT_EQ(report.Calls, (std::vector<std::string>{"Cant convert this number: " + key, RecordingReport::EndRequest}));
  const std::vector<SettingsFinding> findings = ReviewSettings(file);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].Message, "Cant convert this number: " + key.substr(0, 32) + "... (10,000 characters, cut)");
}

// The pad tables and "grab" are switches of their own: a program may read
// either without the other, and its review and check speak of what it reads
// alone.
TEST(ReviewSettings, PadTablesAndGrabAreReviewedOnlyForAProgramThatReadsThem) {
  const std::string file = "[settings]\ngrab=1\n[player1]\n17=0x68\n[pad1]\n87=jump\n";
  const struct {
    bool ReadsPads, ReadsGrab;
    std::vector<Expected> Findings;
  } cases[] = {
      {false, false, {}},
      {true, false, {{6, K::RefusedText}}},
      {false, true, {{4, K::GrabTakesUsualKey}}},
      {true, true, {{4, K::GrabTakesUsualKey}, {6, K::RefusedText}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ReadsPads ? "pads" : "no pads") + (c.ReadsGrab ? ", grab" : ", no grab"));
    // Both switches are set for each case, so the result does not depend on how the Windows
    // program has them. The other members stay as they are there.
    SettingsProgram program = WindowsSettingsProgram();
    program.ReadsPads = c.ReadsPads;
    program.ReadsGrab = c.ReadsGrab;
    EXPECT_EQ(Found(ReviewSettings(file, program)), c.Findings);
    const std::string check = FormatSettingsCheck(file, program);
    // The newline in front makes the text count only at the start of a line. The printed check
    // must follow the same switches as the review.
    EXPECT_EQ(check.find("\ngrab = 1: ") != std::string::npos, c.ReadsGrab) << check;
    EXPECT_EQ(check.find("\n[pad1] player 1's pad\n") != std::string::npos, c.ReadsPads) << check;
  }
}

// Each case lists only lines that must appear, in no fixed order; other lines may stand between
// them.
TEST(FormatSettingsCheck, SpeaksOfEveryPlayerWhoPlaysAndOfNoOther) {
  const struct {
    std::string File;
    std::vector<std::string> Shown;  // lines of the check, each whole
  } cases[] = {
      {"[settings]\nplayers=8\n[player8]\n65=112\n",
       {"players = 8: players 1 to 8 each press RETURN on a keyboard of their own; a keyboard takes one place only",
        "[player7] player 7", "  no entries", "[player8] player 8",
        "  slot 1, line 4: A (65, 0x41) -> F1 (112, 0x70)  [takes effect]", "No findings."}},
      {"[settings]\nplayers=3\naskplayer2=0\n[player4]\n",
       {"  line 3: askplayer2 is not read: players=3 on line 2 decides, and asks every player",
        "  line 4: [player4] is never read: players=3 on line 2, so player 4 does not play"}},
      {"[player3]\n",
       {"askplayer2 = 0: player 2 is not asked; every keyboard but player 1's is player 2's",
        "  line 1: [player3] is never read: two play without players=N in [settings], so player 3 does not play"}},
      {"[settings]\nplayers=0x10\n",
       {"players = 0x10: refused, players are 2 to 8", "  line 2: players=0x10: players are 2 to 8"}},
      {"[settings]\nplayers\n",
       {"  line 2: players has no \"=\": it is not read, and askplayer2 decides (players=4 asks for four)"}},
      {"[settings]\nplayers=3\n[player1]\n87=104\n[player3]\n66=104\n65=87\n",
       {"  line 6: player 1 and player 3 both send Keypad 8 (104, 0x68): here and on line 4, so the game cannot tell "
        "whose key it was",
        "  line 7: W (87, 0x57) is sent here and typed by player 1 on line 4: the game cannot tell the two apart"}},
      {"[player2]\n87=104\n[player1]\n66=104\n",
       {"  line 4: both players send Keypad 8 (104, 0x68): here and on line 2, so the game cannot tell whose key it "
        "was"}},
  };
  for (const auto& c : cases) {
    // The added newline lets the first line of the check match as well, since each expected line
    // is searched with a newline on both sides and so must be whole.
    const std::string out = "\n" + FormatSettingsCheck(c.File);
    for (const std::string& line : c.Shown) EXPECT_NE(out.find("\n" + line + "\n"), std::string::npos) << line << "\n" << out;
  }
  // The other side of the rule: with three players and no such table in the file, player 4 is not
  // mentioned by a heading.
  EXPECT_EQ(FormatSettingsCheck("[settings]\nplayers=3\n").find("[player4]"), std::string::npos);
}

TEST(FormatSettingsCheck, ShowsTheTablesWithNamesAndEffectAndEveryFinding) {
  const std::string text = FormatSettingsCheck(
      "[settings]\r\naskplayer2=1\r\n[player1]\r\n87=104\r\n0x57=105\r\nabc=1\r\n[player2]\r\n" + Entries(33, 65));
  // Parts of lines, in the order in which they must appear: first the tables, then the findings,
  // then the closing remark about the error box.
  const char* expected[] = {
      "askplayer2 = 1",
      "[player1]",
      "slot 1, line 4: W (87, 0x57) -> Keypad 8 (104, 0x68)  [takes effect]",
      "slot 2, line 5: W (87, 0x57) -> Keypad 9 (105, 0x69)  [never counts: slot 1 has this key]",
      "slot 3, line 6: \"abc\" (no number) -> (1, 0x01)  [refused",
      "[player2]",
      "slot 33, line 40: Keypad 1 (97, 0x61) -> F9 (120, 0x78)  [not read",
      "line 5: W (87, 0x57) is typed on line 4 already",
      "line 6: Cant convert this number: abc",
      "line 40: entry 33 of [player2]",
      "would show an error box",
  };
  // Each search starts where the last part was found, which enforces the order. A part that is
  // missing leaves the start unchanged, so the parts after it are still checked.
  std::size_t from = 0;
  for (const char* line : expected) {
    const std::size_t at = text.find(line, from);
    EXPECT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\n" << text;
    if (at != std::string::npos) from = at;
  }
  // An empty file is no error: no box is foretold, askplayer2 counts as 0, and the one finding is
  // that nothing will be sent.
  EXPECT_EQ(FormatSettingsCheck("").find("would show"), std::string::npos);
  EXPECT_NE(FormatSettingsCheck("").find("askplayer2 = 0"), std::string::npos);
  EXPECT_NE(FormatSettingsCheck("").find("\n1 finding:\n  file: no entry of any player's table takes effect: no key "
                                       "will be sent\n"),
            std::string::npos);
}

}  // namespace
