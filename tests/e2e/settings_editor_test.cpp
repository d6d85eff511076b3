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
#include "polling.h"
#include "program_folder.h"
#include "program_process.h"
#include "settings_editor_view.h"

namespace {

constexpr DWORD StepTimeoutMs = 60000;

std::string SampleSettings() {
  std::ifstream file(WindowsPathOf(std::string(KF_SOURCE_DIR) + "/dist/keyforker.ini"), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += "\n  " + line;
  return all;
}

class SettingsEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProcessDPIAware();
    folder_ = std::make_unique<ProgramFolder>(BuiltEditorPath(), EditorProgramName);
    ASSERT_TRUE(folder_->Ready()) << "cannot prepare a folder with " << BuiltEditorPath();
  }

  // Starts the editor in its folder, with `settings` as keyforker.ini (none:
  // no file), and waits for its window.
  void StartEditor(const std::optional<std::string>& settings, const std::string& arguments = std::string()) {
    if (settings) {
      ASSERT_TRUE(folder_->WriteFile(SettingsName, *settings));
    }
    ASSERT_TRUE(editor_.Start(folder_->ProgramPath(), folder_->Path(), false, -1, arguments));
    ASSERT_TRUE(WaitUntil(
        [&] {
          window_ = editor_.TopLevelWindow(EditorWindowClass);
          return window_ && IsWindowVisible(window_);
        },
        StepTimeoutMs))
        << "no editor window";
  }

  // Waits until the prompt line holds `part`.
  bool WaitForPrompt(const std::string& part) {
    return WaitUntil([&] { return ControlText(window_, PromptLine).find(part) != std::string::npos; }, StepTimeoutMs,
                     10);
  }

  // The one message box the editor shows, once it is up.
  HWND WaitForBox() {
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

  std::string Settings() const { return TakeFileSnapshot(folder_->FilePath(SettingsName)).Bytes; }

  std::unique_ptr<ProgramFolder> folder_;
  ProgramProcess editor_;  // declared after the folder: ended before it is removed
  HWND window_ = nullptr;
};

TEST_F(SettingsEditorTest, ShowsTheSampleAsTheProgramReadsIt) {
  ASSERT_NO_FATAL_FAILURE(StartEditor(SampleSettings()));
  EXPECT_EQ(WindowText(window_), "keyforker.ini - Keyforker settings");
  EXPECT_TRUE(IsChecked(window_, AskPlayer2Check));
  const std::vector<std::string> player1 = ListLines(window_, Player1List);
  const std::vector<std::string> player2 = ListLines(window_, Player2List);
  ASSERT_EQ(player1.size(), 6u) << Joined(player1);
  ASSERT_EQ(player2.size(), 6u) << Joined(player2);
  EXPECT_EQ(player1[0], "1. W (87, 0x57) -> Keypad 8 (104, 0x68)");
  EXPECT_EQ(player1[5], "6. F (70, 0x46) -> Keypad 5 (101, 0x65)");
  EXPECT_EQ(player2[0], "1. W (87, 0x57) -> I (73, 0x49)");
  EXPECT_EQ(player2[4], "5. Space (32, 0x20) -> U (85, 0x55)");
  EXPECT_NE(ControlText(window_, FileLine).find("keyforker.ini"), std::string::npos);
}

TEST_F(SettingsEditorTest, OpensTheFileNamedOnItsCommandLineAndAMissingOneAsNew) {
  ASSERT_TRUE(folder_->WriteFile("other.ini", "[player2]\r\n65=66\r\n"));
  ASSERT_NO_FATAL_FAILURE(StartEditor(std::nullopt, "other.ini"));
  EXPECT_EQ(WindowText(window_), "other.ini - Keyforker settings");
  EXPECT_TRUE(ListLines(window_, Player1List).empty());
  EXPECT_EQ(ListLines(window_, Player2List), std::vector<std::string>{"1. A (65, 0x41) -> B (66, 0x42)"});
  EXPECT_FALSE(IsChecked(window_, AskPlayer2Check));

  PostMessageA(window_, WM_CLOSE, 0, 0);
  ASSERT_EQ(editor_.WaitForExit(StepTimeoutMs), std::optional<DWORD>(0)) << "an unchanged file closes without asking";
  ProgramProcess fresh;
  ASSERT_TRUE(fresh.Start(folder_->ProgramPath(), folder_->Path()));
  HWND window = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (window = fresh.TopLevelWindow(EditorWindowClass)) && IsWindowVisible(window); },
                        StepTimeoutMs));
  EXPECT_NE(ControlText(window, FileLine).find("(new file)"), std::string::npos) << ControlText(window, FileLine);
  EXPECT_TRUE(ListLines(window, Player1List).empty());
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(fresh.WaitForExit(StepTimeoutMs), std::optional<DWORD>(0));
  EXPECT_FALSE(TakeFileSnapshot(folder_->FilePath(SettingsName)).Exists) << "opening a missing file creates none";
}

TEST_F(SettingsEditorTest, FindingsShowEveryRefusedTextWithItsLine) {
  const std::string settings =
      "[player1]\r\n"   // 1
      "65=0xZZ\r\n"     // 2
      "abc=66\r\n"      // 3
      "[player2]\r\n"   // 4
      "70=7 0\r\n";     // 5
  ASSERT_NO_FATAL_FAILURE(StartEditor(settings));
  const std::vector<std::string> findings = ListLines(window_, FindingsList);
  for (const char* expected : {"Line 2: Cant convert this number: 0xZZ", "Line 3: Cant convert this number: abc",
                               "Line 5: Cant convert this number: 7 0"}) {
    EXPECT_TRUE(Contains(findings, expected)) << expected << " is not among" << Joined(findings);
  }
  EXPECT_TRUE(editor_.VisibleWindowsTitled("Error").empty()) << "the editor reports in its window, not in boxes";
}

// The whole road: a mapping added by typing its two keys, saved, and sent
// by the real program started on the saved file.
TEST_F(SettingsEditorTest, AMappingAddedByTypingIsSentByTheProgram) {
  constexpr uint16_t Typed = 'Q', Sent = 'P';
  const std::string sample = SampleSettings();
  ASSERT_TRUE(CopyFileA(WindowsPathOf(BuiltProgramPath()).c_str(), folder_->FilePath(ProgramName).c_str(), TRUE));
  ASSERT_NO_FATAL_FAILURE(StartEditor(sample));

  PressButton(window_, AddButton);
  ASSERT_TRUE(WaitForPrompt("press the key the player types")) << ControlText(window_, PromptLine);
  TypeKey(Typed);
  ASSERT_TRUE(WaitForPrompt("now press the key to send")) << ControlText(window_, PromptLine);
  TypeKey(Sent);
  ASSERT_TRUE(WaitForPrompt("Added")) << ControlText(window_, PromptLine);
  const std::vector<std::string> player1 = ListLines(window_, Player1List);
  ASSERT_EQ(player1.size(), 7u) << Joined(player1);
  EXPECT_EQ(player1.back(), "7. Q (81, 0x51) -> P (80, 0x50)");
  EXPECT_EQ(ControlText(window_, LastKeyLabel), "Last key pressed: P (80, 0x50)");
  EXPECT_EQ(WindowText(window_), "*keyforker.ini - Keyforker settings");

  PressButton(window_, SaveButton);
  ASSERT_TRUE(WaitForPrompt("Saved")) << ControlText(window_, PromptLine);
  EXPECT_EQ(TakeFileSnapshot(folder_->FilePath("keyforker.ini.bak")).Bytes, sample) << "the old file is kept";
  EXPECT_NE(Settings(), sample);
  EXPECT_EQ(folder_->FileNames(), (std::vector<std::string>{EditorProgramName, ProgramName, SettingsName,
                                                            "keyforker.ini.bak"}))
      << "no temporary file is left";
  PostMessageA(window_, WM_CLOSE, 0, 0);
  ASSERT_EQ(editor_.WaitForExit(StepTimeoutMs), std::optional<DWORD>(0)) << "saved: closes without asking";

  KeyEventRecorder recorder;
  ASSERT_TRUE(recorder.Hooked());
  ProgramProcess program;
  ASSERT_TRUE(program.Start(folder_->FilePath(ProgramName), folder_->Path()));
  HWND main = nullptr;
  auto labelsAre = [&](const std::set<int>& labels) {
    return WaitUntil(
        [&] {
          main = program.TopLevelWindow(MainWindowClass);
          return main && IsWindowVisible(main) && VisibleLabels(main) == labels;
        },
        StepTimeoutMs, 10);
  };
  ASSERT_TRUE(labelsAre({text1a, text1b})) << "no prompt for player 1; an error box: "
                                           << !program.VisibleWindowsTitled("Error").empty();
  TypeKey(VkReturn);
  ASSERT_TRUE(labelsAre({text2a, text2b}));
  TypeKey(VkReturn);
  ASSERT_TRUE(labelsAre({text3}));
  // Wine reports every keyboard as one, which now holds both players: its
  // keys go through player 1's table.
  TypeKey(Typed);
  EXPECT_TRUE(recorder.WaitFor(
      [&](const std::vector<HookedKey>& events) {
        bool down = false;
        for (const HookedKey& e : events) {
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
  TypeKey('Q');
  ASSERT_TRUE(WaitForPrompt("now press the key to send"));
  TypeKey(VK_ESCAPE);
  ASSERT_TRUE(WaitForPrompt("Cancelled"));
  EXPECT_EQ(ListLines(window_, Player1List).size(), 6u);
  EXPECT_EQ(WindowText(window_), "keyforker.ini - Keyforker settings");
  PostMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(editor_.WaitForExit(StepTimeoutMs), std::optional<DWORD>(0));
}

// A read-only file: Save says why it cannot, the file stays as it was with
// nothing beside it, and leaving asks first about the unsaved change.
TEST_F(SettingsEditorTest, AReadOnlyFileIsLeftWholeAndLeavingAsksFirst) {
  const std::string sample = SampleSettings();
  ASSERT_TRUE(folder_->WriteFile(SettingsName, sample));
  ASSERT_TRUE(SetFileAttributesA(folder_->FilePath(SettingsName).c_str(), FILE_ATTRIBUTE_READONLY));
  const FileSnapshot before = TakeFileSnapshot(folder_->FilePath(SettingsName));
  ASSERT_NO_FATAL_FAILURE(StartEditor(std::nullopt));

  PressButton(window_, AskPlayer2Check);
  ASSERT_TRUE(WaitUntil([&] { return !IsChecked(window_, AskPlayer2Check); }, StepTimeoutMs));
  PressButton(window_, SaveButton);
  HWND box = WaitForBox();
  ASSERT_NE(box, nullptr) << "no message about the failed save";
  std::string message;
  for (const std::string& text : StaticTexts(box)) message += text;
  EXPECT_NE(message.find("not saved"), std::string::npos) << message;
  EXPECT_NE(message.find("read-only"), std::string::npos) << message;
  AnswerBox(box, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return editor_.VisibleWindowsTitled(EditorBoxTitle).empty(); }, StepTimeoutMs));
  EXPECT_TRUE(TakeFileSnapshot(folder_->FilePath(SettingsName)) == before);
  EXPECT_EQ(folder_->FileNames(), (std::vector<std::string>{EditorProgramName, SettingsName}));

  struct Leave {
    int Answer;
    bool Ends;
  };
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
      ASSERT_TRUE(WaitUntil([&] { return editor_.VisibleWindowsTitled(EditorBoxTitle).empty(); }, StepTimeoutMs));
      EXPECT_TRUE(editor_.Running()) << "Cancel goes on editing";
    }
  }
  EXPECT_TRUE(TakeFileSnapshot(folder_->FilePath(SettingsName)) == before);
}

}  // namespace
