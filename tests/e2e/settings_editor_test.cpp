// The settings editor, started from a folder of its own beside the sample
// settings and the real program, driven from outside: keys typed through
// the system's input, buttons pressed by their messages, its window and
// boxes read across processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor_layout.h"
#include "injection_signature.h"
#include "key_event_recorder.h"
#include "key_typist.h"
#include "keyforker_run.h"
#include "main_window_view.h"
#include "players_choices.h"
#include "polling.h"
#include "program_folder.h"
#include "program_process.h"
#include "settings_editor_view.h"

namespace {

// The limit for one step of a test. Waits end as soon as their condition holds, so the full minute
// passes only when something fails.
constexpr DWORD StepTimeoutMs = 60000;

// Binary mode keeps the line ends as they are stored, so the text can be compared byte for byte
// with what the editor writes. A file that cannot be opened gives an empty string.
std::string SampleSettings() {
  std::ifstream file(WindowsPathOf(std::string(KF_SOURCE_DIR) + "/dist/keyforker.ini"), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Compares whole lines; a line that merely contains the text does not count.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += "\n  " + line;
  return all;
}

// `text` with its first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // A text without `from` comes back unchanged, so a wrong `from` shows up as a failed comparison
  // with the saved file.
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Gives each test a fresh folder and an editor of its own. StartEditor has to come first, as it
// sets the window_ that the other steps act on. A failed ASSERT leaves only the helper it stands
// in, so tests wrap the void helpers in ASSERT_NO_FATAL_FAILURE to stop as well.
class SettingsEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lets this process see real pixels instead of coordinates that the system scales for it.
    SetProcessDPIAware();
    folder_ = std::make_unique<ProgramFolder>(BuiltEditorPath(), EditorProgramName);
    ASSERT_TRUE(folder_->Ready()) << "cannot prepare a folder with " << BuiltEditorPath();
  }

  // Starts the editor in its folder, with `settings` as keyforker.ini (none:
  // no file), and waits for its window.
  void StartEditor(const std::optional<std::string>& settings, const std::string& arguments = std::string()) {
    // Written before the start, so that the editor finds it on opening. Without settings the
    // folder is left as it is, which lets a test prepare a file itself beforehand.
    if (settings) {
      ASSERT_TRUE(folder_->WriteFile(SettingsName, *settings));
    }
    ASSERT_TRUE(editor_.Start(folder_->ProgramPath(), folder_->Path(), false, -1, arguments));
    ASSERT_TRUE(WaitUntil(
        [&] {
          // The window can exist before it is shown, so both are polled, and window_ keeps the
          // handle of the last poll.
          window_ = editor_.TopLevelWindow(EditorWindowClass);
          return window_ && IsWindowVisible(window_);
        },
        StepTimeoutMs))
        << "no editor window";
  }

  // Waits until the prompt line holds `part`.
  bool WaitForPrompt(const std::string& part) {
    // Returns at once when the prompt already holds the text, so `part` must be something that the
    // step before has not left there.
    return WaitUntil([&] { return ControlText(window_, PromptLine).find(part) != std::string::npos; }, StepTimeoutMs,
                     10);
  }

  // The one message box the editor shows, once it is up.
  HWND WaitForBox() {
    // Stays null when no box shows in time, so callers have to check the result.
    HWND box = nullptr;
    WaitUntil(
        [&] {
          const std::vector<HWND> boxes = editor_.VisibleWindowsTitled(EditorBoxTitle);
          box = boxes.empty() ? nullptr : boxes.front();
          return box != nullptr;
        },
        StepTimeoutMs, 10);
    return box;
  }

  // Empty when there is no settings file, since a snapshot of a missing file has no bytes.
  std::string Settings() const { return TakeFileSnapshot(folder_->FilePath(SettingsName)).Bytes; }

  // Adds an entry to the table shown by pressing Add and typing its keys,
  // or changes the entry selected by Change.
  void CaptureEntry(int button, uint16_t typed, uint16_t sent) {
    // Each step waits for its prompt before the next key is typed. The keys go through the
    // system's input, so one typed too early could be missed or taken for the wrong half of the
    // entry.
    PressButton(window_, button);
    ASSERT_TRUE(WaitForPrompt("press the key the player types")) << ControlText(window_, PromptLine);
    TypeKey(typed);
    ASSERT_TRUE(WaitForPrompt("now press the key to send")) << ControlText(window_, PromptLine);
    TypeKey(sent);
    ASSERT_TRUE(WaitForPrompt(button == AddButton ? "Added" : "Changed")) << ControlText(window_, PromptLine);
  }

  // Chooses how many play, and waits until the editor shows it all.
  bool ChoosePlayersAndWait(std::size_t count) {
    ChoosePlayers(window_, PlayersItemOf(count));
    // The prompt names the new count, for instance "Players 1 to 4 each", so a prompt for another
    // count does not end the wait.
    return WaitForPrompt("Players 1 to " + std::to_string(count) + " each");
  }

  // Saves, and closes the editor, which then asks nothing.
  void SaveAndClose() {
    PressButton(window_, SaveButton);
    // Closing before the save is confirmed could bring up the question about unsaved changes, and
    // the wait for the exit would then run into its limit.
    ASSERT_TRUE(WaitForPrompt("Saved")) << ControlText(window_, PromptLine);
    PostMessageA(window_, WM_CLOSE, 0, 0);
    ASSERT_EQ(editor_.WaitForExit(StepTimeoutMs), std::optional<DWORD>(0)) << "saved: closes without asking";
  }

  std::unique_ptr<ProgramFolder> folder_;
  ProgramProcess editor_;  // declared after the folder: ended before it is removed
  HWND window_ = nullptr;
};

TEST_F(SettingsEditorTest, ShowsTheSampleAsTheProgramReadsIt) {
  ASSERT_NO_FATAL_FAILURE(StartEditor(SampleSettings()));
  EXPECT_EQ(WindowText(window_), "keyforker.ini - Keyforker settings");
  EXPECT_EQ(ChosenItem(window_, PlayersCombo), UnstatedPlayersItem);
  EXPECT_EQ(PlayerButtonsShown(window_), 2);
  EXPECT_TRUE(IsChecked(window_, AskPlayer2Check));
  EXPECT_TRUE(IsEnabled(window_, AskPlayer2Check));
  // The list shows one table at a time, so player 1's lines have to be read before the switch to
  // player 2.
  const std::vector<std::string> player1 = ListLines(window_, KeyList);
  ASSERT_TRUE(ShowTableOf(window_, 2, StepTimeoutMs));
  const std::vector<std::string> player2 = ListLines(window_, KeyList);
  ASSERT_EQ(player1.size(), 6u) << Joined(player1);
  ASSERT_EQ(player2.size(), 6u) << Joined(player2);
  // A line holds the entry's place, then the typed and the sent key, each by name and with its
  // code in decimal and hexadecimal: W is 87, which is 0x57.
  EXPECT_EQ(player1[0], "1. W (87, 0x57) -> Keypad 8 (104, 0x68)");
  EXPECT_EQ(player1[5], "6. F (70, 0x46) -> Keypad 5 (101, 0x65)");
  EXPECT_EQ(player2[0], "1. W (87, 0x57) -> I (73, 0x49)");
  EXPECT_EQ(player2[4], "5. Space (32, 0x20) -> U (85, 0x55)");
  EXPECT_NE(ControlText(window_, FileLine).find("keyforker.ini"), std::string::npos);
}

TEST_F(SettingsEditorTest, OpensTheFileNamedOnItsCommandLineAndAMissingOneAsNew) {
  // Only player 2 has an entry, so an empty first table and a single line in the second show that
  // this file was read.
  ASSERT_TRUE(folder_->WriteFile("other.ini", "[player2]\r\n65=66\r\n"));
  ASSERT_NO_FATAL_FAILURE(StartEditor(std::nullopt, "other.ini"));
  EXPECT_EQ(WindowText(window_), "other.ini - Keyforker settings");
  EXPECT_TRUE(ListLines(window_, KeyList).empty());
  ASSERT_TRUE(ShowTableOf(window_, 2, StepTimeoutMs));
  EXPECT_EQ(ListLines(window_, KeyList), std::vector<std::string>{"1. A (65, 0x41) -> B (66, 0x42)"});
  EXPECT_FALSE(IsChecked(window_, AskPlayer2Check));

  PostMessageA(window_, WM_CLOSE, 0, 0);
  ASSERT_EQ(editor_.WaitForExit(StepTimeoutMs), std::optional<DWORD>(0)) << "an unchanged file closes without asking";
  // A second object is needed because Start refuses one that has already started a program.
  ProgramProcess fresh;
  ASSERT_TRUE(fresh.Start(folder_->ProgramPath(), folder_->Path()));
  HWND window = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (window = fresh.TopLevelWindow(EditorWindowClass)) && IsWindowVisible(window); },
                        StepTimeoutMs));
  EXPECT_NE(ControlText(window, FileLine).find("(new file)"), std::string::npos) << ControlText(window, FileLine);
  EXPECT_TRUE(ListLines(window, KeyList).empty());
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(fresh.WaitForExit(StepTimeoutMs), std::optional<DWORD>(0));
  EXPECT_FALSE(TakeFileSnapshot(folder_->FilePath(SettingsName)).Exists) << "opening a missing file creates none";
}

TEST_F(SettingsEditorTest, FindingsShowEveryRefusedTextWithItsLine) {
  // The refused texts cover a target, a source and a number with a space inside; the line numbers
  // in the findings count from 1, as the notes beside the lines do.
  const std::string settings =
      "[player1]\r\n"   // 1
      "65=0xZZ\r\n"     // 2
      "abc=66\r\n"      // 3
      "[player2]\r\n"   // 4
      "70=7 0\r\n";     // 5
  ASSERT_NO_FATAL_FAILURE(StartEditor(settings));
  const std::vector<std::string> findings = ListLines(window_, FindingsList);
  // The list may hold further findings; these three have to be among them.
  for (const char* expected : {"Line 2: Cant convert this number: 0xZZ", "Line 3: Cant convert this number: abc",
                               "Line 5: Cant convert this number: 7 0"}) {
    EXPECT_TRUE(Contains(findings, expected)) << expected << " is not among" << Joined(findings);
  }
  EXPECT_TRUE(editor_.VisibleWindowsTitled("Error").empty()) << "the editor reports in its window, not in boxes";
}

// The whole road: a mapping added by typing its two keys, saved, and sent
// by the real program started on the saved file.
TEST_F(SettingsEditorTest, AMappingAddedByTypingIsSentByTheProgram) {
  // The virtual key code of a letter is its capital's character code, so 'Q' is 81 and 'P' is 80.
  constexpr uint16_t Typed = 'Q', Sent = 'P';
  const std::string sample = SampleSettings();
  // The program is copied beside the settings file, so that it later starts on the very file that
  // the editor saved.
  ASSERT_TRUE(CopyFileA(WindowsPathOf(BuiltProgramPath()).c_str(), folder_->FilePath(ProgramName).c_str(), TRUE));
  ASSERT_NO_FATAL_FAILURE(StartEditor(sample));

  ASSERT_NO_FATAL_FAILURE(CaptureEntry(AddButton, Typed, Sent));
  const std::vector<std::string> player1 = ListLines(window_, KeyList);
  // The sample gives player 1 six entries, so the new one is the seventh and stands last.
  ASSERT_EQ(player1.size(), 7u) << Joined(player1);
  EXPECT_EQ(player1.back(), "7. Q (81, 0x51) -> P (80, 0x50)");
  EXPECT_EQ(ControlText(window_, LastKeyLabel), "Last key pressed: P (80, 0x50)");
  // The star in front of the name marks an unsaved change.
  EXPECT_EQ(WindowText(window_), "*keyforker.ini - Keyforker settings");

  PressButton(window_, SaveButton);
  ASSERT_TRUE(WaitForPrompt("Saved")) << ControlText(window_, PromptLine);
  // The backup must hold the exact bytes from before the save, and the settings file must differ
  // from them.
  EXPECT_EQ(TakeFileSnapshot(folder_->FilePath("keyforker.ini.bak")).Bytes, sample) << "the old file is kept";
  EXPECT_NE(Settings(), sample);
  EXPECT_EQ(folder_->FileNames(), (std::vector<std::string>{EditorProgramName, ProgramName, SettingsName,
                                                            "keyforker.ini.bak"}))
      << "no temporary file is left";
  // The editor is gone before the program starts, so the keys typed from here on cannot end up in
  // it.
  PostMessageA(window_, WM_CLOSE, 0, 0);
  ASSERT_EQ(editor_.WaitForExit(StepTimeoutMs), std::optional<DWORD>(0)) << "saved: closes without asking";

  // Listens before the program starts, so that no key it sends can be missed.
  KeyEventRecorder recorder;
  ASSERT_TRUE(recorder.Hooked());
  ProgramProcess program;
  ASSERT_TRUE(program.Start(folder_->FilePath(ProgramName), folder_->Path()));
  HWND main = nullptr;
  auto labelsAre = [&](const std::set<int>& labels) {
    return WaitUntil(
        [&] {
          // Looked up again in each poll, because the window does not exist at first. The labels
          // must match exactly: one left over from the step before keeps the wait going.
          main = program.TopLevelWindow(MainWindowClass);
          return main && IsWindowVisible(main) && VisibleLabels(main) == labels;
        },
        StepTimeoutMs, 10);
  };
  ASSERT_TRUE(labelsAre({text1a, text1b})) << "no prompt for player 1; an error box: "
                                           << !program.VisibleWindowsTitled("Error").empty();
  // Return is pressed only once the labels show that the program has reached this prompt; the next
  // press waits for player 2's labels in the same way.
  TypeKey(VkReturn);
  ASSERT_TRUE(labelsAre({text2a, text2b}));
  TypeKey(VkReturn);
  ASSERT_TRUE(labelsAre({text3}));
  // Wine reports every keyboard as one, which now holds both players: its
  // keys go through player 1's table.
  TypeKey(Typed);
  EXPECT_TRUE(recorder.WaitFor(
      [&](const std::vector<HookedKey>& events) {
        // Starts afresh with each look at the events, so the press and the release have to be
        // found in the same list, in that order.
        bool down = false;
        for (const HookedKey& e : events) {
          // Skips whatever does not carry the signature of injected keys, so the typed Q and a P
          // from elsewhere do not count.
          if (e.Extra != InjectedKeySignature || e.Vk != Sent) continue;
          if (!(e.Flags & HookUp)) down = true;
          else if (down) return true;
        }
        return false;
      },
      StepTimeoutMs))
      << "the program did not send P for Q";
}

TEST_F(SettingsEditorTest, EscCancelsTheCaptureAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartEditor(SampleSettings()));
  PressButton(window_, AddButton);
  ASSERT_TRUE(WaitForPrompt("press the key the player types"));
  // The first key is already taken when Esc comes, so this cancels a capture that is half done.
  TypeKey('Q');
  ASSERT_TRUE(WaitForPrompt("now press the key to send"));
  TypeKey(VK_ESCAPE);
  ASSERT_TRUE(WaitForPrompt("Cancelled"));
  // Six entries as in the sample, and a title without a star: the Q that was typed first has left
  // no trace.
  EXPECT_EQ(ListLines(window_, KeyList).size(), 6u);
  EXPECT_EQ(WindowText(window_), "keyforker.ini - Keyforker settings");
  PostMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(editor_.WaitForExit(StepTimeoutMs), std::optional<DWORD>(0));
}

// A read-only file: Save says why it cannot, the file stays as it was with
// nothing beside it, and leaving asks first about the unsaved change.
TEST_F(SettingsEditorTest, AReadOnlyFileIsLeftWholeAndLeavingAsksFirst) {
  const std::string sample = SampleSettings();
  // Written here and not by StartEditor, because the read-only attribute has to be set before the
  // editor opens the file.
  ASSERT_TRUE(folder_->WriteFile(SettingsName, sample));
  ASSERT_TRUE(SetFileAttributesA(folder_->FilePath(SettingsName).c_str(), FILE_ATTRIBUTE_READONLY));
  const FileSnapshot before = TakeFileSnapshot(folder_->FilePath(SettingsName));
  ASSERT_NO_FATAL_FAILURE(StartEditor(std::nullopt));

  // Unticking the box is the unsaved change that Save and the two attempts to leave are about.
  PressButton(window_, AskPlayer2Check);
  ASSERT_TRUE(WaitUntil([&] { return !IsChecked(window_, AskPlayer2Check); }, StepTimeoutMs));
  PressButton(window_, SaveButton);
  HWND box = WaitForBox();
  ASSERT_NE(box, nullptr) << "no message about the failed save";
  std::string message;
  // The box can spread its words and its icon over several static controls, so their texts are
  // joined before the search.
  for (const std::string& text : StaticTexts(box)) message += text;
  EXPECT_NE(message.find("not saved"), std::string::npos) << message;
  EXPECT_NE(message.find("read-only"), std::string::npos) << message;
  AnswerBox(box, IDOK);
  // The box has to be gone before the window is closed, or the next WaitForBox would return this
  // old one.
  ASSERT_TRUE(WaitUntil([&] { return editor_.VisibleWindowsTitled(EditorBoxTitle).empty(); }, StepTimeoutMs));
  EXPECT_TRUE(TakeFileSnapshot(folder_->FilePath(SettingsName)) == before);
  EXPECT_EQ(folder_->FileNames(), (std::vector<std::string>{EditorProgramName, SettingsName}));

  struct Leave {
    int Answer;
    bool Ends;
  };
  // Cancel comes first because the editor goes on after it; No ends the program, so nothing could
  // be tried after that.
  for (const Leave leave : {Leave{IDCANCEL, false}, Leave{IDNO, true}}) {
    SCOPED_TRACE(leave.Answer == IDCANCEL ? "Cancel" : "No");
    PostMessageA(window_, WM_CLOSE, 0, 0);
    HWND question = WaitForBox();
    ASSERT_NE(question, nullptr) << "leaving with an unsaved change asks nothing";
    std::string text;
    for (const std::string& line : StaticTexts(question)) text += line;
    EXPECT_NE(text.find("Save the changes"), std::string::npos) << text;
    AnswerBox(question, leave.Answer);
    if (leave.Ends) {
      EXPECT_EQ(editor_.WaitForExit(StepTimeoutMs), std::optional<DWORD>(0));
    } else {
      // The next round looks for a box again, so this question has to be gone first.
      ASSERT_TRUE(WaitUntil([&] { return editor_.VisibleWindowsTitled(EditorBoxTitle).empty(); }, StepTimeoutMs));
      EXPECT_TRUE(editor_.Running()) << "Cancel goes on editing";
    }
  }
  // Neither answer may write the file: its bytes and its write time are still those from before
  // the start.
  EXPECT_TRUE(TakeFileSnapshot(folder_->FilePath(SettingsName)) == before);
}

// Four players chosen: a table for each of the four, askplayer2 no longer
// to be ticked, and a key captured for player 4 goes into [player4].
TEST_F(SettingsEditorTest, FourPlayersChosenShowFourTablesAndAKeyCapturedForPlayer4GoesIntoTheirs) {
  ASSERT_NO_FATAL_FAILURE(StartEditor(SampleSettings()));
  ASSERT_TRUE(ChoosePlayersAndWait(4)) << ControlText(window_, PromptLine);
  EXPECT_EQ(PlayerButtonsShown(window_), 4);
  EXPECT_FALSE(IsEnabled(window_, AskPlayer2Check)) << "askplayer2 is not read beside players";
  EXPECT_EQ(WindowText(window_), "*keyforker.ini - Keyforker settings");
  ASSERT_TRUE(ShowTableOf(window_, 4, StepTimeoutMs));
  // The sample has no entries for player 4, so the table starts empty and the captured entry
  // becomes its first.
  EXPECT_TRUE(ListLines(window_, KeyList).empty());
  ASSERT_NO_FATAL_FAILURE(CaptureEntry(AddButton, 'Q', 'P'));
  EXPECT_EQ(ListLines(window_, KeyList), std::vector<std::string>{"1. Q (81, 0x51) -> P (80, 0x50)"});
  // Going back to player 1 shows that the new entry went into the table on view and not into the
  // first one.
  ASSERT_TRUE(ShowTableOf(window_, 1, StepTimeoutMs));
  EXPECT_EQ(ListLines(window_, KeyList).size(), 6u) << "player 1's table is as it was";
  ASSERT_NO_FATAL_FAILURE(SaveAndClose());

  const std::string saved = Settings();
  EXPECT_NE(saved.find("[settings]\r\nplayers=4\r\n"), std::string::npos) << saved;
  // A new entry is written as a comment naming the keys, followed by the codes in hexadecimal: Q
  // is 0x51 and P is 0x50.
  EXPECT_NE(saved.find("[player4]\r\n; Q -> P\r\n0x51=0x50\r\n"), std::string::npos) << saved;
  // A missing [player2] would give npos, the largest value, and fail here; the check above has
  // already shown that [player4] is there.
  EXPECT_LT(saved.find("[player2]"), saved.find("[player4]")) << saved;
}

// A table of a player beyond the count: its finding shown, and kept as it
// is when the file is saved.
TEST_F(SettingsEditorTest, ATableOfAPlayerWhoDoesNotPlayIsFoundAndKept) {
  const std::string shown = "[settings]\r\nplayers=4\r\n\r\n[player1]\r\n; W -> I\r\n0x57=0x49\r\n";
  const std::string notRead = "\r\n[player5]\r\n; for later\r\n87=73\r\n65=74 ; not read\r\n";
  ASSERT_NO_FATAL_FAILURE(StartEditor(shown + notRead));
  EXPECT_EQ(ChosenItem(window_, PlayersCombo), PlayersItemOf(4));
  EXPECT_EQ(PlayerButtonsShown(window_), 4);
  const std::vector<std::string> findings = ListLines(window_, FindingsList);
  EXPECT_TRUE(Contains(findings, "Line 8: [player5] is never read: players=4 on line 2, so player 5 does not play"))
      << Joined(findings);

  ASSERT_NO_FATAL_FAILURE(CaptureEntry(AddButton, 'Q', 'P'));
  ASSERT_NO_FATAL_FAILURE(SaveAndClose());
  // The new entry goes to the end of [player1], before the empty line. The unread part stays byte
  // for byte: 87=73 is not rewritten in hexadecimal, and its comments remain.
  EXPECT_EQ(Settings(), shown + "; Q -> P\r\n0x51=0x50\r\n" + notRead);
}

// A file without "players" stays without one: an entry changed is all
// that changes in it.
TEST_F(SettingsEditorTest, AFileWithoutPlayersIsSavedAsItWasButTheEntryChanged) {
  // The notes after the key names, such as ": left", stand for what a user has added by hand.
  const std::string file =
      "; two players\r\n[settings]\r\naskplayer2=1\r\n\r\n"
      "[player1]\r\n; W -> Keypad 8: up\r\n0x57=0x68\r\n; A -> Keypad 4: left\r\n0x41=0x64\r\n\r\n"
      "[player2]\r\n; W -> I: up\r\n0x57=0x49\r\n";
  ASSERT_NO_FATAL_FAILURE(StartEditor(file));
  EXPECT_EQ(ChosenItem(window_, PlayersCombo), UnstatedPlayersItem);
  EXPECT_TRUE(IsEnabled(window_, AskPlayer2Check));
  // Entries count from 0 here, so 1 selects the second one, A -> Keypad 4.
  SelectEntry(window_, 1);
  // The selection has to have taken effect in the editor first; until then Change is disabled and
  // pressing it would start no capture.
  ASSERT_TRUE(WaitUntil([&] { return IsEnabled(window_, ChangeButton); }, StepTimeoutMs, 10));
  ASSERT_NO_FATAL_FAILURE(CaptureEntry(ChangeButton, 'Q', 'P'));
  EXPECT_EQ(ListLines(window_, KeyList)[1], "2. Q (81, 0x51) -> P (80, 0x50)");
  ASSERT_NO_FATAL_FAILURE(SaveAndClose());
  // Only the two lines of the entry differ: the key names and codes are new, while the note ":
  // left" after them stays.
  EXPECT_EQ(Settings(), Replaced(file, "; A -> Keypad 4: left\r\n0x41=0x64", "; Q -> P: left\r\n0x51=0x50"));
  EXPECT_EQ(TakeFileSnapshot(folder_->FilePath("keyforker.ini.bak")).Bytes, file);
}

// Fewer players: the higher tables are no longer offered, their findings
// say why, and the file keeps them; more players again offer them as they
// were.
TEST_F(SettingsEditorTest, LoweringTheCountHidesTheHigherTablesAndKeepsThem) {
  const std::string file =
      "[settings]\r\nplayers=4\r\n\r\n[player1]\r\n; W -> I\r\n0x57=0x49\r\n\r\n"
      "[player3]\r\n87=74\r\n\r\n[player4]\r\n; W -> K\r\n0x57=0x4B\r\n";
  const std::vector<std::string> player4 = {"1. W (87, 0x57) -> K (75, 0x4B)"};
  ASSERT_NO_FATAL_FAILURE(StartEditor(file));
  ASSERT_TRUE(ShowTableOf(window_, 4, StepTimeoutMs));
  EXPECT_EQ(ListLines(window_, KeyList), player4);

  // Player 4's table is on view at this moment, so lowering the count takes away the very table
  // shown; the label has to move to player 2, the last one left.
  ASSERT_TRUE(ChoosePlayersAndWait(2)) << ControlText(window_, PromptLine);
  EXPECT_EQ(PlayerButtonsShown(window_), 2);
  EXPECT_EQ(ControlText(window_, TableLabel), "&Table of player 2: key typed -> key sent");
  const std::vector<std::string> findings = ListLines(window_, FindingsList);
  // The findings speak of players=2 although the file on disk still says 4: they follow the text
  // being edited.
  for (const char* expected : {"Line 8: [player3] is never read: players=2 on line 2, so player 3 does not play",
                               "Line 11: [player4] is never read: players=2 on line 2, so player 4 does not play"}) {
    EXPECT_TRUE(Contains(findings, expected)) << expected << " is not among" << Joined(findings);
  }

  // Raised again without a save in between, so player 4's entry has to come from what the editor
  // still holds.
  ASSERT_TRUE(ChoosePlayersAndWait(4)) << ControlText(window_, PromptLine);
  ASSERT_TRUE(ShowTableOf(window_, 4, StepTimeoutMs));
  EXPECT_EQ(ListLines(window_, KeyList), player4);
  // Lowered once more, so that the save happens while the higher tables are hidden; saving with
  // four players would not show that hidden tables are kept.
  ASSERT_TRUE(ChoosePlayersAndWait(2)) << ControlText(window_, PromptLine);
  ASSERT_NO_FATAL_FAILURE(SaveAndClose());
  // The count is the only difference. Player 3's entry keeps its decimal form, 87=74.
  EXPECT_EQ(Settings(), Replaced(file, "players=4", "players=2"));
}

}  // namespace
