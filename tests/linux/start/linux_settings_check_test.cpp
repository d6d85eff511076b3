// --check speaks of the Linux program: the keys it reads and sends, what it
// does with a refused text, and text from the file made safe for a terminal.
#include "linux_settings_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "project_file.h"
#include "settings_check.h"
#include "settings_review.h"

namespace {

std::string LinuxCheck(const std::string& file) { return FormatSettingsCheck(file, LinuxSettingsProgram()); }

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(LinuxSettingsCheck, KeysTheProgramCannotReadOrSendDoNothingAndAreFindings) {
  const struct {
    std::string File;
    std::string Entry;    // the table's line, with its effect
    std::string Finding;  // "" for none
  } cases[] = {
      {"[player1]\n0x5B=0x41\n", "(91, 0x5B) -> A (65, 0x41)  [does nothing: the typed key never arrives]",
       "line 2: typed key (91, 0x5B) never arrives: the Linux program reads no key as this code"},
      {"[player1]\n0x41=0xE2\n", "A (65, 0x41) -> ",
       "line 2: key to send "},
      {"[player1]\n0xA1=0x41\n", "[does nothing: the typed key never arrives]",
       "never arrives: the Linux program reads either Shift key as Shift (16)"},
      // The left and right codes are sent as the keys of their side.
      {"[player1]\n0x41=0xA1\n", "A (65, 0x41) -> Right Shift (161, 0xA1)  [takes effect]", ""},
      // Arrows go out as arrows: no keypad twin to warn of.
      {"[player1]\n0x41=0x26\n", "A (65, 0x41) -> Up arrow (38, 0x26)  [takes effect]", ""},
      {"[player1]\n0x41=0x87\n", "A (65, 0x41) -> F24 (135, 0x87)  [takes effect]", ""},
  };
  for (const auto& c : cases) {
    const std::string text = LinuxCheck(c.File);
    EXPECT_TRUE(Has(text, c.Entry)) << c.File << "\n" << text;
    if (c.Finding.empty()) {
      EXPECT_TRUE(Has(text, "No findings.")) << c.File << "\n" << text;
    } else {
      EXPECT_TRUE(Has(text, c.Finding)) << c.File << "\n" << text;
    }
  }
  const std::string unsent = LinuxCheck("[player1]\n0x41=0xE2\n");
  EXPECT_TRUE(Has(unsent, "is never sent: the Linux program has no key for this code")) << unsent;
  EXPECT_TRUE(Has(unsent, "[does nothing: the key to send is never sent]")) << unsent;
  // The Windows program sends it, and reads the arrow's twin trouble.
  EXPECT_TRUE(Has(FormatSettingsCheck("[player1]\n0x41=0xE2\n"), "[takes effect]"));
  EXPECT_TRUE(Has(FormatSettingsCheck("[player1]\n0x41=0x26\n"), "without the extended mark"));
}

// A key that is never sent is no key the game could confuse; with no other
// entry, the file sends nothing at all.
TEST(LinuxSettingsCheck, KeyNeverSentIsNoKeyBothPlayersSend) {
  const std::vector<SettingsFinding> findings =
      ReviewSettings("[player1]\n0x41=0xE2\n[player2]\n0x41=0xE2\n", LinuxSettingsProgram());
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(findings[0].Kind, SettingsFindingKind::NothingSent);
  for (std::size_t i = 1; i < findings.size(); ++i) EXPECT_EQ(findings[i].Kind, SettingsFindingKind::KeyNeverSent);
}

// Whether anything is sent at all: a pad is something on Linux, nothing on
// Windows; an entry counts only for a player who plays, with a typed key
// that arrives and a key that the program sends.
TEST(LinuxSettingsCheck, AFileInWhichNoEntryTakesEffectIsAFindingAboutTheWholeFile) {
  const struct {
    const char* File;
    bool SendsOnLinux, SendsOnWindows;
  } cases[] = {
      {"[pad1]\n87=a\n", true, false},
      {"[settings]\nplayers=3\n[pad3]\n87=a\n", true, false},
      {"[pad3]\n87=a\n", false, false},
      {"[player3]\n87=73\n", false, false},
      {"[settings]\nplayers=3\n[player3]\n87=73\n", true, true},
      {"[player2]\n87=73\n", true, true},
      {"[player1]\n0x5B=0x41\n", false, true},
      {"[player1]\n0x41=0xE2\n", false, true},
      {"[pad1]\n0xA1=a\n", false, false},
      {"[pad1]\n0=a\n87=jump\n", false, false},
      {"[player1]\n87=0\n[pad1]\n", false, false},
  };
  auto sendsNothing = [](const std::vector<SettingsFinding>& findings) {
    return !findings.empty() && findings.front().Line == 0 &&
           findings.front().Kind == SettingsFindingKind::NothingSent;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const std::vector<SettingsFinding> linux = ReviewSettings(c.File, LinuxSettingsProgram());
    // A refused file ends the program: there is no "nothing is sent" to say.
    EXPECT_EQ(sendsNothing(linux), !c.SendsOnLinux && !SettingsWouldBeRefused(linux));
    EXPECT_EQ(sendsNothing(ReviewSettings(c.File)), !c.SendsOnWindows);
  }
  EXPECT_TRUE(Has(LinuxCheck("[pad3]\n87=a\n"),
                  "\n  file: no entry of any player's table takes effect: no key will be sent\n"));
}

TEST(LinuxSettingsCheck, RefusedTextIsSaidAsTheLinuxProgramDoesIt) {
  const std::string text = LinuxCheck("[player1]\n65=zz\n");
  EXPECT_TRUE(Has(text, "[refused: the program prints the text with its place and ends before opening any device]"))
      << text;
  EXPECT_TRUE(Has(text, "line 2: Cant convert this number: zz")) << text;
  EXPECT_TRUE(Has(text, "\nkeyforker would print each refused text with its place and end before opening any device.\n"))
      << text;
  EXPECT_FALSE(Has(text, "box")) << text;
  EXPECT_TRUE(SettingsWouldBeRefused(ReviewSettings("[player1]\n65=zz\n", LinuxSettingsProgram())));
}

// A file could hold escapes that recolour the terminal or move its cursor:
// every control character from it is shown as \xNN, the lines stay lines.
TEST(LinuxSettingsCheck, ControlCharactersFromTheFileAreShownEscaped) {
  const std::string text = LinuxCheck("[player1]\nq\x1B[2J=65\n66=7\a7\x7F\n[player2]\n65\x1B]0;x\x07\n");
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte != 0x7F)) << "raw byte " << int(byte) << " in\n" << text;
  }
  EXPECT_TRUE(Has(text, "\"q\\x1B[2J\" (no number)")) << text;
  EXPECT_TRUE(Has(text, "Cant convert this number: 7\\x077\\x7F")) << text;
  EXPECT_EQ(text.back(), '\n');
}

// A text of 10,000 characters wherever the file's texts are echoed: each is
// cut, so that every line of the check, and every finding that the editor
// lists, stays a few rows of a terminal; the refused text is still named
// by its start, and said to be cut.
TEST(LinuxSettingsCheck, LongTextsFromTheFileAreCut) {
  const std::string a(10000, 'A'), b(10000, 'B'), digits(10000, '7');
  const std::string files[] = {
      "[settings]\nplayers=" + std::string(10000, '0') + "3\naskplayer2=" + b + "\ngrab=" + b + "\ngrab=1 " + b +
          "\n[player1]\n" + a + "=0x42\n" + a + "=0x43\n66=" + b + "\n67=0x44 " + b + "\n0x" + digits +
          "=0x45\n[pad1]\n65=" + b + "\n" + a + "=a\n[player" + digits + "]\n[pad" + digits + "]\n",
      "[settings]\nplayers=" + b + "\n",
      "[settings]\ngrab=1 " + b + "\n",
  };
  for (const std::string& file : files) {
    for (const std::string& check : {LinuxCheck(file), FormatSettingsCheck(file)}) {
      std::size_t begin = 0;
      for (std::size_t end; (end = check.find('\n', begin)) != std::string::npos; begin = end + 1)
        EXPECT_LE(end - begin, 300u) << check.substr(begin, 400);
    }
    for (const SettingsFinding& f : ReviewSettings(file)) EXPECT_LE(f.Message.size(), 300u) << f.Message.substr(0, 400);
  }
  const std::string check = LinuxCheck(files[0]);
  EXPECT_TRUE(Has(check, "Cant convert this number: " + a.substr(0, 32) + "... (10,000 characters, cut)\n")) << check;
  EXPECT_TRUE(Has(check, "\"" + a.substr(0, 32) + "...\" (10,000 characters, cut) (no number) -> ")) << check;
}

struct Found {
  int Line;
  SettingsFindingKind Kind;
  bool AboutPads;
  bool operator==(const Found& o) const { return Line == o.Line && Kind == o.Kind && AboutPads == o.AboutPads; }
};

void PrintTo(const Found& f, std::ostream* os) {
  *os << "{line " << f.Line << ", kind " << static_cast<int>(f.Kind) << (f.AboutPads ? ", pads}" : "}");
}

// The findings about the lines of a file that sends something, in order.
std::vector<Found> LinuxFindings(const std::string& file) {
  std::vector<Found> found;
  for (const SettingsFinding& f : ReviewSettings(file, LinuxSettingsProgram())) found.push_back({f.Line, f.Kind, f.AboutPads});
  return found;
}

// "grab" is read as "askplayer2" is: on only as the number 1, and a value
// that reads as no number is said with what the program does instead. The
// Windows program reads no "grab" and hears nothing of it.
TEST(LinuxSettingsCheck, GrabThatReadsAsNoNumberIsAFinding) {
  using K = SettingsFindingKind;
  const std::string sends = "[player1]\n65=112\n";
  const struct {
    std::string Settings;
    std::vector<Found> Findings;
    std::string Message;  // of the first finding
  } cases[] = {
      {"grab=1 ; keep the keys\n", {{2, K::TextAfterValue, false}},
       "grab reads as no number because of the text after \"1\": no keyboard is kept to its player, unless --grab "
       "is given; keep a comment on a line of its own"},
      {"grab=yes\n", {{2, K::GrabNotNumber, false}},
       "grab \"yes\" is no number: no keyboard is kept to its player, unless --grab is given (1 keeps them)"},
      {"grab\n", {{2, K::GrabNotNumber, false}},
       "grab has no \"=\": no keyboard is kept to its player, unless --grab is given"},
      {"grab=0\nGrab=1\n", {{3, K::RepeatedKey, false}}, "grab again: this line is never read, only line 2 counts"},
      {"grab=0x1\n", {}, ""},
      {"grab=2\n", {}, ""},
  };
  for (const auto& c : cases) {
    const std::string file = "[settings]\n" + c.Settings + sends;
    SCOPED_TRACE(file);
    EXPECT_EQ(LinuxFindings(file), c.Findings);
    if (!c.Findings.empty()) {
      EXPECT_EQ(ReviewSettings(file, LinuxSettingsProgram()).front().Message, c.Message);
      EXPECT_TRUE(Has(LinuxCheck(file), "\n  line " + std::to_string(c.Findings.front().Line) + ": " + c.Message + "\n"));
    }
    EXPECT_TRUE(ReviewSettings(file).empty());
  }
}

// With grab, a key in a player's tables no longer reaches the desktop from
// that player's keyboard: Control and C (Ctrl+C), Alt and Tab (Alt+Tab) and
// Esc are named, each at the entry that takes it, for every player whose
// keyboard is grabbed.
TEST(LinuxSettingsCheck, GrabSaysWhichUsualKeysAPlayersKeyboardCanNoLongerType) {
  using K = SettingsFindingKind;
  const K G = K::GrabTakesUsualKey;
  const struct {
    const char* Rule;
    std::string File;
    std::vector<Found> Findings;
  } cases[] = {
      {"Control in a key table", "[settings]\ngrab=1\n[player1]\n17=0x68\n65=0x69\n", {{4, G, false}}},
      {"without grab nothing is grabbed", "[settings]\ngrab=0\n[player1]\n17=0x68\n", {}},
      {"each of the usual keys, once each, at the line that counts",
       "[settings]\ngrab=1\naskplayer2=1\n[player2]\n9=0x70\n18=0x71\n27=0x72\n67=0x73\n0x43=0x74\n16=0x75\n",
       {{5, G, false}, {6, G, false}, {7, G, false}, {8, G, false}, {9, K::RepeatedKey, false}}},
      {"in a pad table, beside the pads",
       "[settings]\ngrab=1\naskplayer2=1\n[pad2]\n0x43=x\n0x11=a\n87=ls-up\n", {{5, G, true}, {6, G, true}}},
      {"a key that sends nothing takes nothing", "[settings]\ngrab=1\n[player1]\n17=0\n[pad1]\n87=a\n", {}},
      {"in both tables: the key table's line",
       "[settings]\ngrab=1\n[pad1]\n17=a\n[player1]\n17=0x68\n", {{4, K::PadKeyAlsoSendsKey, true}, {6, G, false}}},
      {"without askplayer2 player 2's keyboards are never grabbed",
       "[settings]\ngrab=1\n[player2]\n17=0x68\n[player1]\n18=0x69\n", {{6, G, false}}},
      {"every player who plays, and no other",
       "[settings]\nplayers=3\ngrab=1\n[player3]\n27=0x68\n[player4]\n27=0x69\n",
       {{5, G, false}, {6, K::TableOfNoPlayer, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rule);
    EXPECT_EQ(LinuxFindings(c.File), c.Findings);
    for (const SettingsFinding& f : ReviewSettings(c.File)) EXPECT_NE(f.Kind, G) << "the Windows program takes no key";
  }
  const std::string check = LinuxCheck("[settings]\ngrab=1\n[player1]\n17=0x68\n");
  EXPECT_TRUE(Has(check, "\n  line 4: with grab, Control (17, 0x11) on player 1's keyboard goes out only as the "
                         "table says: that keyboard can no longer type Ctrl+C or any other Control shortcut; Ctrl+C "
                         "in the terminal from a keyboard not kept to a player, or SIGTERM, still ends keyforker\n"))
      << check;
}

// Every table of a player who does not play is said, at its header, for
// each count of players and without one: past the count, and past the
// eighth player whatever the count. The Windows program reads no pad table,
// so the editor's review says nothing of any; of a player's table it says
// what the Linux program's review says.
TEST(LinuxSettingsCheck, EveryTableOfAPlayerWhoDoesNotPlayIsAFinding) {
  using K = SettingsFindingKind;
  // "players" stands on line 2; the tables of players 1 to 10 follow from
  // line 3, four lines a player.
  std::string tables;
  for (int player = 1; player <= 10; ++player)
    tables += "[player" + std::to_string(player) + "]\n65=112\n[Pad" + std::to_string(player) + "]\n65=a\n";
  const auto tableFindings = [](const std::vector<SettingsFinding>& findings) {
    std::vector<Found> found;
    for (const SettingsFinding& f : findings)
      if (f.Kind == K::TableOfNoPlayer) found.push_back({f.Line, f.Kind, f.AboutPads});
    return found;
  };
  const auto expected = [](int playing, bool pads) {
    std::vector<Found> found;
    for (int player = playing + 1; player <= 10; ++player) {
      found.push_back({3 + 4 * (player - 1), K::TableOfNoPlayer, false});
      if (pads) found.push_back({5 + 4 * (player - 1), K::TableOfNoPlayer, true});
    }
    return found;
  };
  for (int players = 1; players <= 8; ++players) {
    // 1 stands for a file without "players": two play.
    const std::string file =
        "[settings]\n" + (players == 1 ? std::string("; two play\n") : "players=" + std::to_string(players) + "\n") +
        tables;
    const int playing = players == 1 ? 2 : players;
    SCOPED_TRACE(file);
    EXPECT_EQ(tableFindings(ReviewSettings(file, LinuxSettingsProgram())), expected(playing, true));
    EXPECT_EQ(tableFindings(ReviewSettings(file)), expected(playing, false));
  }

  // A refused count: who would play is not known, but never a ninth player.
  const std::string refused = "[settings]\nplayers=9\n" + tables;
  EXPECT_EQ(tableFindings(ReviewSettings(refused, LinuxSettingsProgram())),
            (std::vector<Found>{{35, K::TableOfNoPlayer, false}, {37, K::TableOfNoPlayer, true},
                                {39, K::TableOfNoPlayer, false}, {41, K::TableOfNoPlayer, true}}));

  const std::string check = LinuxCheck("[settings]\nplayers=4\n" + tables);
  EXPECT_TRUE(Has(check, "\n  line 19: [player5] is never read: players=4 on line 2, so player 5 does not play\n"));
  EXPECT_TRUE(Has(check, "\n  line 37: [Pad9] is never read: players are 2 to 8, so player 9 never plays\n"));
  EXPECT_TRUE(Has(check, "\n  line 39: [player10] is never read: players are 2 to 8, so player 10 never plays\n"));
}

// Only a name that the program could have meant for a player past the
// eighth, once for each name whatever its letter case.
TEST(LinuxSettingsCheck, TablesPastTheEighthPlayerByName) {
  using K = SettingsFindingKind;
  const std::string sends = "[player1]\n65=112\n";
  const struct {
    std::string Sections;
    std::vector<Found> Findings;
  } cases[] = {
      {"[player9]\n[PLAYER9]\n[pad12]\n", {{3, K::TableOfNoPlayer, false}, {5, K::TableOfNoPlayer, true}}},
      {"[player99999999999999999999]\n", {{3, K::TableOfNoPlayer, false}}},
      {"[player09]\n[player 9]\n[player9x]\n[player0]\n[player]\n[pad-9]\n[xplayer9]\n", {}},
  };
  for (const auto& c : cases) {
    const std::string file = sends + c.Sections;
    SCOPED_TRACE(file);
    EXPECT_EQ(LinuxFindings(file), c.Findings);
  }
}

TEST(LinuxSettingsCheck, SampleSettingsHaveNoFindingForTheLinuxProgram) {
  std::ifstream file(ProjectFile("dist/keyforker.ini"), std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  ASSERT_FALSE(bytes.str().empty());
  const std::vector<SettingsFinding> findings = ReviewSettings(bytes.str(), LinuxSettingsProgram());
  for (const SettingsFinding& finding : findings) ADD_FAILURE() << "line " << finding.Line << ": " << finding.Message;
}

}  // namespace
