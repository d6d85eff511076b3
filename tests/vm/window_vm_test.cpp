// The window on an X display (Xvfb): its caption, place and size, the
// texts it shows at each step read back as a screen reader reads them, keys
// that go on while it is moved and covered, and its close, which ends the
// program as Ctrl+C does. Run by scripts/window-test.sh, with a display
// and a desktop session's buses.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "accessible_window.h"
#include "keyforker_vm_fixture.h"
#include "x_window.h"

namespace {

using Label = AccessibleWindow::Label;
using Labels = std::vector<Label>;

const std::string kCaption = "Keyforker 11";

// As the Windows program's form lays them out.
const Labels kInitShown = {{prompt::kInit, 4, 4, 397, 25}};
const Labels kPlayer1Prompt = {{prompt::kPress, 4, 4, 397, 25}, {prompt::kPlayer1, 8, 40, 397, 25}};
const Labels kPlayer2Prompt = {{prompt::kPress, 4, 4, 397, 25}, {prompt::kPlayer2, 4, 40, 397, 25}};
const Labels kClosingLine = {{prompt::kDone, 4, 40, 397, 25}};

class WindowVmTest : public KeyforkerVmTest {
 protected:
  void SetUp() override { ASSERT_TRUE(x_.Connected()) << "no X display at DISPLAY"; }

  // Starts the program and waits for its window, on the display and on the
  // accessibility bus.
  void StartWithWindow(const std::vector<std::string>& args) {
    run_ = std::make_unique<ProgramRun>(ProgramPath(), args);
    ASSERT_TRUE(x_.Find(kCaption, 30s)) << "no window; stderr: " << ::testing::PrintToString(run_->ErrLines());
    ASSERT_TRUE(accessible_.Find("keyforker", kCaption, 30s)) << "the window is not on the accessibility bus";
  }

  void AwaitLabels(const Labels& wanted) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    Labels shown = accessible_.ShownLabels();
    while (shown != wanted && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(20ms);
      shown = accessible_.ShownLabels();
    }
    ASSERT_EQ(shown, wanted);
  }

  // Starts the program on `display`, the test's own, where the suite's is
  // the test's.
  void StartOn(const std::string& display, const std::vector<std::string>& args,
               std::optional<ProgramRun::User> user = std::nullopt,
               ProgramRun::Input input = ProgramRun::Input::Callers) {
    const std::string suites = std::getenv("DISPLAY");
    ::setenv("DISPLAY", display.c_str(), 1);
    run_ = std::make_unique<ProgramRun>(ProgramPath(), args, user, input);
    ::setenv("DISPLAY", suites.c_str(), 1);
  }

  XWindow x_;
  AccessibleWindow accessible_;
};

TEST_F(WindowVmTest, ShowsEachPromptAtItsPlaceWhileKeysGoOnAndItsCloseEndsTheProgramLettingGoOfAll) {
  VirtualKeyboard one("Test keyboard 1"), two("Test keyboard 2");
  KeyRecorder desktop1;
  ASSERT_TRUE(desktop1.Open("Test keyboard 1", 2s));
  SettingsFile settings(GameSettings(true));
  ASSERT_NO_FATAL_FAILURE(StartWithWindow({"--grab", settings.Path()}));
  // "init" stands from the window's first showing until a quarter of a
  // second after the start: an emulated machine may look only after it,
  // but then it was told that "init" went.
  // The labels change one at a time, and a look between two changes sees
  // neither step whole: look again until one of them stands.
  Labels first = accessible_.ShownLabels();
  for (const auto until = std::chrono::steady_clock::now() + 2s;
       first != kInitShown && first != kPlayer1Prompt && std::chrono::steady_clock::now() < until;
       first = accessible_.ShownLabels()) {
    std::this_thread::sleep_for(20ms);
  }
  if (first == kInitShown) {
    RecordProperty("init", "read");
  } else {
    EXPECT_EQ(first, kPlayer1Prompt) << "the first look found neither \"init\" nor the prompt";
    EXPECT_TRUE(accessible_.SawShown(prompt::kInit)) << "\"init\" never showed";
  }

  // Centred on the screen at its own size, which the window manager is
  // told to keep.
  const XWindow::Box place = x_.Place();
  const XWindow::Box screen = x_.Screen();
  EXPECT_EQ(place.Width, 405);
  EXPECT_EQ(place.Height, 69);
  EXPECT_EQ(place.Left, (screen.Width - place.Width) / 2);
  EXPECT_EQ(place.Top, (screen.Height - place.Height) / 2);
  EXPECT_TRUE(x_.PinnedToItsSize());
  EXPECT_FALSE(accessible_.Resizable());

  // The terminal's lines stay as they were, and the window follows them.
  ASSERT_TRUE(run_->WaitForLine(prompt::kInit, 5s));
  ASSERT_TRUE(output_.Open(kOutputName, 2s, kOutputVendor, kOutputProduct)) << "no virtual keyboard";
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  ASSERT_NO_FATAL_FAILURE(AwaitLabels(kPlayer1Prompt));
  ASSERT_NO_FATAL_FAILURE(Claim(one, 2));
  ASSERT_NO_FATAL_FAILURE(AwaitLabels(kPlayer2Prompt));
  ASSERT_NO_FATAL_FAILURE(Claim(two, 0));
  ASSERT_NO_FATAL_FAILURE(AwaitLabels(kClosingLine));

  // Moved, covered and drawn again, it holds up no key.
  x_.Move(10, 10);
  x_.Cover();
  one.Tap(KEY_W);  // player 1's table: Keypad 8
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_KP8), Up(KEY_KP8)}));
  two.Tap(KEY_A);  // player 2's: J
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_J), Up(KEY_J)}));
  ASSERT_NO_FATAL_FAILURE(AwaitLabels(kClosingLine));

  // Closed with a key held: the key goes up, the keyboard is given back,
  // and the window goes.
  one.Press(KEY_W);
  EXPECT_EQ(Emitted(1), Events{Down(KEY_KP8)});
  x_.AskToClose();
  EXPECT_EQ(AwaitEnd("after the window was closed"), Events{Up(KEY_KP8)});
  EXPECT_FALSE(x_.Shown(kCaption));
  one.Release(KEY_W);
  desktop1.Drain(300ms);
  one.Tap(KEY_X);
  EXPECT_EQ(desktop1.Take(2, 1s), (Events{Down(KEY_X), Up(KEY_X)})) << "the keyboard was not given back";
}

TEST_F(WindowVmTest, AStartThatFailsSaysWhyInTheWindowUntilItIsClosed) {
  VirtualKeyboard one("Test keyboard 1");
  SettingsFile settings("[player1]\n0x57=banana\n");
  ASSERT_NO_FATAL_FAILURE(StartWithWindow({settings.Path()}));
  const std::string why = "keyforker: " + settings.Path() + ": [player1] 0x57=banana: Cant convert this number: banana";
  // In place of the prompts, across the window's width.
  Labels shown;
  const auto until = std::chrono::steady_clock::now() + 10s;
  while ((shown = accessible_.ShownLabels()).empty() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(20ms);
  ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
  EXPECT_EQ(shown[0].Text, why);
  EXPECT_EQ(shown[0].Left, 0);
  EXPECT_EQ(shown[0].Width, 405);
  EXPECT_EQ(run_->WaitForExit(500ms), std::nullopt) << "it ended before the players could read why";
  x_.AskToClose();
  EXPECT_EQ(run_->WaitForExit(5s), std::optional<int>(1));
  EXPECT_EQ(run_->ErrLines(), std::vector<std::string>{why}) << "the terminal says it too";
}

TEST_F(WindowVmTest, SaysBelowThePromptsThatNoSettingsFileWasFoundAndRunsOn) {
  VirtualKeyboard one("Test keyboard 1");
  const std::string missing = "/tmp/no-such-settings.ini";
  ASSERT_NO_FATAL_FAILURE(StartWithWindow({missing}));
  ASSERT_TRUE(run_->WaitForLine(prompt::kInit, 5s));
  ASSERT_TRUE(output_.Open(kOutputName, 2s, kOutputVendor, kOutputProduct)) << "no virtual keyboard";
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  const std::string notice = "keyforker: no settings file " + missing + ": no key will be sent";
  Labels shown;
  const auto until = std::chrono::steady_clock::now() + 10s;
  while ((shown = accessible_.ShownLabels()).size() != 3 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(20ms);
  ASSERT_EQ(shown.size(), 3u) << ::testing::PrintToString(shown);
  EXPECT_EQ(Labels(shown.begin(), shown.begin() + 2), kPlayer1Prompt);
  EXPECT_EQ(shown[2].Text, notice);
  EXPECT_EQ(shown[2].Top, 69) << "the notice stands below the prompts";
  EXPECT_EQ(shown[2].Width, 405);
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

// Where no window is wanted, or none can be had, the terminal serves as
// before.
struct TerminalAloneCase {
  const char* Name;
  const char* Display;  // the program's DISPLAY; nullptr: the test's own
  std::vector<std::string> Options;
};

void PrintTo(const TerminalAloneCase& c, std::ostream* os) { *os << c.Name; }

class TerminalAloneTest : public WindowVmTest, public ::testing::WithParamInterface<TerminalAloneCase> {};

TEST_P(TerminalAloneTest, RunsInTheTerminalWithNoWindow) {
  const TerminalAloneCase& c = GetParam();
  VirtualKeyboard one("Test keyboard 1");
  SettingsFile settings(GameSettings(false));
  std::vector<std::string> args = c.Options;
  args.push_back(settings.Path());
  const std::string display = std::getenv("DISPLAY");
  if (c.Display != nullptr) ::setenv("DISPLAY", c.Display, 1);
  run_ = std::make_unique<ProgramRun>(ProgramPath(), args);
  ::setenv("DISPLAY", display.c_str(), 1);
  // GTK, loaded from the shared files of a busy emulated machine before the
  // display refuses, may take seconds.
  ASSERT_TRUE(run_->WaitForLine(prompt::kInit, 30s)) << "no \"init\"; stderr: "
                                                     << ::testing::PrintToString(run_->ErrLines());
  ASSERT_TRUE(output_.Open(kOutputName, 2s, kOutputVendor, kOutputProduct)) << "no virtual keyboard";
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  EXPECT_FALSE(x_.Shown(kCaption));
  ASSERT_NO_FATAL_FAILURE(Claim(one, 0));
  one.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_KP8), Up(KEY_KP8)}));
  EXPECT_EQ(Finish(SIGINT), Events{});
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalAloneTest,
                         ::testing::Values(TerminalAloneCase{"NoWindowOption", nullptr, {"--no-window"}},
                                           TerminalAloneCase{"DisplayThatRefuses", ":9", {}}),
                         [](const ::testing::TestParamInfo<TerminalAloneCase>& info) { return info.param.Name; });

// Under a limit of processes that leaves too few threads for GTK's start
// (which GLib would end with an abort), the program does without its
// window: in the terminal where there is one, else it ends with one line.
// The limit leaves room for the program, its terminal's writer and one
// keyboard's reader, which the player may read.
struct ThreadLimitCase {
  const char* Name;
  ProgramRun::Input Input;
  bool GoesOn;
};

void PrintTo(const ThreadLimitCase& c, std::ostream* os) { *os << c.Name; }

class ThreadLimitTest : public WindowVmTest, public ::testing::WithParamInterface<ThreadLimitCase> {};

TEST_P(ThreadLimitTest, TooFewThreadsForTheWindowLeaveTheTerminalToServeOrEndTheStartWithOneLine) {
  const ThreadLimitCase& c = GetParam();
  VirtualKeyboard one("Test keyboard 1");
  NodeMode uinput("/dev/uinput", 0666);
  NodeMode node(one.Node(), 0644);
  SettingsFile settings(GameSettings(false));
  StartOn(std::getenv("DISPLAY"), {settings.Path()}, ProgramRun::User{1000, 1000, 3}, c.Input);
  const std::string why = "keyforker: no window: the threads it needs cannot be made (Resource temporarily unavailable)";
  if (!c.GoesOn) {
    EXPECT_EQ(run_->WaitForExit(5s), std::optional<int>(1));
    EXPECT_EQ(run_->ErrLines(),
              std::vector<std::string>{why + ": end some programs, or raise the limit of processes (ulimit -u)"});
    EXPECT_EQ(run_->OutLines(), std::vector<std::string>{});
    EXPECT_FALSE(x_.Shown(kCaption));
    EXPECT_EQ(FindEventNode(kOutputName, kOutputVendor, kOutputProduct), "");
    return;
  }
  ASSERT_TRUE(run_->WaitForLine(prompt::kInit, 5s)) << ::testing::PrintToString(run_->ErrLines());
  ASSERT_TRUE(output_.Open(kOutputName, 2s, kOutputVendor, kOutputProduct)) << "no virtual keyboard";
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  const std::vector<std::string>& err = run_->ErrLines();
  EXPECT_EQ(std::count(err.begin(), err.end(), why + ": the terminal serves alone"), 1)
      << ::testing::PrintToString(err);
  EXPECT_FALSE(x_.Shown(kCaption));
  ASSERT_NO_FATAL_FAILURE(Claim(one, 0));
  one.Tap(KEY_W);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_KP8), Up(KEY_KP8)}));
  EXPECT_EQ(Finish(SIGTERM), Events{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThreadLimitTest,
    ::testing::Values(ThreadLimitCase{"FromATerminal", ProgramRun::Input::Terminal, true},
                      ThreadLimitCase{"FromTheMenu", ProgramRun::Input::None, false}),
    [](const ::testing::TestParamInfo<ThreadLimitCase>& info) { return std::string(info.param.Name); });

// An X display of the test's own (Xvfb), which the test ends as an X server
// ends that crashes or whose session ends.
class OwnDisplay {
 public:
  explicit OwnDisplay(int number)
      : name_(":" + std::to_string(number)),
        socket_("/tmp/.X11-unix/X" + std::to_string(number)),
        lock_("/tmp/.X" + std::to_string(number) + "-lock") {
    pid_ = fork();
    if (pid_ == 0) {
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      execlp("Xvfb", "Xvfb", name_.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~OwnDisplay() {
    End();
    unlink(socket_.c_str());
    unlink(lock_.c_str());
  }
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;

  const std::string& Name() const { return name_; }
  // Waits until it takes clients.
  bool Ready(std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    struct stat st {};
    while (stat(socket_.c_str(), &st) != 0) {
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(20ms);
    }
    return true;
  }
  void End() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  std::string name_, socket_, lock_;
  pid_t pid_ = -1;
};

TEST_F(WindowVmTest, ADisplayThatGoesAwayEndsItAsSigtermDoesWithOneLineAndStatus1) {
  VirtualKeyboard one("Test keyboard 1");
  // W and D send keys, Space holds the pad's A and Q pushes its left stick.
  SettingsFile settings("[player1]\n0x57=0x68\n0x44=0x66\n[pad1]\n0x20=a\n0x51=ls-left\n");
  OwnDisplay display(7);
  ASSERT_TRUE(display.Ready(30s)) << "no display " << display.Name();
  ASSERT_NO_FATAL_FAILURE(StartOn(display.Name(), {settings.Path()}));
  // "init" comes once the window shows.
  ASSERT_TRUE(run_->WaitForLine(prompt::kInit, 30s)) << ::testing::PrintToString(run_->ErrLines());
  ASSERT_TRUE(output_.Open(kOutputName, 2s, kOutputVendor, kOutputProduct)) << "no virtual keyboard";
  KeyRecorder pad;
  ASSERT_TRUE(pad.Open("Keyforker pad 1", 2s)) << "no pad";
  ASSERT_NO_FATAL_FAILURE(AwaitPrompt(1));
  ASSERT_NO_FATAL_FAILURE(Claim(one, 0));
  // Two keys held: were they let go by the kernel as the program's
  // keyboard goes, both would come in one report.
  one.Press(KEY_W);
  one.Press(KEY_D);
  EXPECT_EQ(Emitted(2), (Events{Down(KEY_KP8), Down(KEY_KP6)}));
  one.Press(KEY_SPACE);
  EXPECT_EQ(pad.Take(1, 2s), Events{Down(BTN_SOUTH)});
  one.Press(KEY_Q);
  for (const auto until = std::chrono::steady_clock::now() + 2s;
       pad.Axis(ABS_X) != -32768 && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(10ms);
  ASSERT_EQ(pad.Axis(ABS_X), -32768) << "the stick was not pushed";

  display.End();
  EXPECT_EQ(run_->WaitForExit(2s), std::optional<int>(1)) << "no end with 1 once the display went away";
  Events released = output_.Drain(1s);
  std::sort(released.begin(), released.end(), [](KeyEvent a, KeyEvent b) { return a.code < b.code; });
  EXPECT_EQ(released, (Events{Up(KEY_KP8), Up(KEY_KP6)}));
  EXPECT_TRUE(output_.Gone()) << "its keyboard is still there";
  EXPECT_EQ(output_.CrowdedReports(), 0) << "the keys were let go by the kernel, not by the program";
  EXPECT_EQ(pad.Drain(1s), Events{Up(BTN_SOUTH)});
  EXPECT_EQ(pad.Axis(ABS_X), 0) << "the stick was left pushed";
  EXPECT_TRUE(pad.Gone()) << "its pad is still there";
  EXPECT_EQ(run_->ErrLines(),
            std::vector<std::string>{"keyforker: the display went away: every key is let go and Keyforker ends"});
  one.Release(KEY_Q);
  one.Release(KEY_SPACE);
  one.Release(KEY_D);
  one.Release(KEY_W);
}

}  // namespace
