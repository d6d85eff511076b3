#include "main_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "dpi_scale.h"
#include "injection_signature.h"
#include "key_writer_recorder.h"
#include "message_pump.h"
#include "prompt_label_windows.h"
#include "queued_raw_input.h"
#include "settings_file.h"
#include "settings_recorders.h"

namespace {

// Not the program's class name: a window under test must never be taken for
// a running copy of the program by anything else on the desktop.
constexpr wchar_t TestClassName[] = L"TheKeyforkerUnderTest";

// Settings held in memory that can look at the window while they are read.
class ProbingSettingsFile final : public SettingsFile {
 public:
  explicit ProbingSettingsFile(std::string contents) : contents_(std::move(contents)) {}
  bool ReadSettingsFile(std::string& contents) override {
    if (OnRead) OnRead();
    contents = contents_;
    return true;
  }
  std::function<void()> OnRead;

 private:
  std::string contents_;
};

// Throws from the first injection, then records like its base.
class FailingOnceKeyWriter final : public KeyWriter {
 public:
  uint32_t MapVirtualKeyA(uint32_t uCode, uint32_t uMapType) override {
    return Recorder.MapVirtualKeyA(uCode, uMapType);
  }
  void keybd_event(uint8_t bVk, uint8_t bScan, uint32_t dwFlags, uint32_t dwExtraInfo) override {
    if (!failed_) {
      failed_ = true;
      throw std::runtime_error("the injection failed");
    }
    Recorder.keybd_event(bVk, bScan, dwFlags, dwExtraInfo);
  }
  RecordingKeyWriter Recorder;

 private:
  bool failed_ = false;
};

struct LabelView {
  int ControlId;
  std::string ClassName;
  std::string Text;
  RECT Bounds;  // in client coordinates
  bool Visible;
  bool Centred;
};

std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  ::GetClassNameA(hwnd, name, sizeof name);
  return name;
}

std::string TextOf(HWND hwnd) {
  char text[256] = {};
  ::GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// The children from the top of the stacking order to its bottom.
std::vector<LabelView> LabelsTopToBottom(HWND parent) {
  std::vector<LabelView> labels;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    RECT bounds{};
    ::GetWindowRect(child, &bounds);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
    const LONG style = ::GetWindowLongA(child, GWL_STYLE);
    labels.push_back({::GetDlgCtrlID(child), ClassOf(child), TextOf(child), bounds, (style & WS_VISIBLE) != 0,
                      (style & SS_TYPEMASK) == SS_CENTER});
  }
  return labels;
}

bool LabelVisible(HWND parent, int controlId) {
  HWND label = ::GetDlgItem(parent, controlId);
  return label && (::GetWindowLongA(label, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The control ids of the visible labels, in id order.
std::vector<int> VisibleLabels(HWND parent) {
  std::vector<int> visible;
  for (int id = 100; id <= 105; ++id) {
    if (LabelVisible(parent, id)) visible.push_back(id);
  }
  return visible;
}

constexpr int text0 = 100, text1a = 101, text1b = 102, text2a = 103, text2b = 104, text3 = 105;

RECT ClientRect(HWND hwnd) {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  return client;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    window_.reset();
    DropPendingQuit();
  }

  TheKeyforker& Build(const std::string& settings, int pixelsPerInch = 96) {
    return Build(settings, writer_, pixelsPerInch);
  }
  TheKeyforker& Build(const std::string& settings, KeyWriter& writer, int pixelsPerInch = 96) {
    settingsFile_ = std::make_unique<ProbingSettingsFile>(settings);
    settingsFile_->OnRead = onRead_;
    window_ = std::make_unique<TheKeyforker>(*settingsFile_, report_, writer, rawInput_);
    EXPECT_TRUE(window_->Create(::GetModuleHandleW(nullptr), DpiScale(pixelsPerInch), TestClassName));
    return *window_;
  }

  HWND Window() const { return window_->Handle(); }

  // The prompt for player 1 shows once the start-up wait is over: from
  // then on keys count.
  void ShowAndWaitForThePrompt() {
    ::ShowWindow(Window(), SW_SHOWNORMAL);
    ASSERT_TRUE(pump_.Until([&] { return LabelVisible(Window(), text1a); }));
  }

  // One key event of `keyboard`, as its raw-input record reaches the window.
  void Receive(HANDLE keyboard, USHORT vk, bool released) {
    rawInput_.Queue = {{QueuedRawInput::Keyboard(keyboard, vk, released), 32}};
    ::SendMessageW(Window(), WM_INPUT, RIM_INPUT, 0);
  }

  std::function<void()> onRead_;
  std::unique_ptr<ProbingSettingsFile> settingsFile_;
  RecordingReport report_;
  RecordingKeyWriter writer_;
  QueuedRawInput rawInput_;
  std::unique_ptr<TheKeyforker> window_;
  MessagePump pump_;
};

TEST_F(MainWindowTest, BuildsTheFormHiddenWithItsFixedFrameAndClientSize) {
  Build("");
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(ClassOf(Window()), "TheKeyforkerUnderTest");
  EXPECT_EQ(TextOf(Window()), "Keyforker 11");
  EXPECT_FALSE(::IsWindowVisible(Window()));

  const LONG style = ::GetWindowLongA(Window(), GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX) << "no maximise button";
  EXPECT_FALSE(style & WS_THICKFRAME) << "the size is fixed";
  EXPECT_FALSE(style & WS_CHILD);

  const RECT client = ClientRect(Window());
  EXPECT_EQ(client.right, 405);
  EXPECT_EQ(client.bottom, 69);
  EXPECT_EQ(::GetClassLongPtrA(Window(), GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
}

TEST_F(MainWindowTest, LaysOutTheSixLabelsInTheirStackingOrder) {
  Build("");
  struct Expected {
    int ControlId;
    const char* Text;
    RECT Bounds;
    bool Visible;
  };
  // Top of the stack first: the reverse of the order of creation.
  const Expected expected[] = {
      {text0, "init", {4, 4, 401, 29}, true},
      {text1b, "on the Keyboard that belongs to Player 1", {8, 40, 405, 65}, false},
      {text2a, "Please press [RETURN] (the big one)", {4, 4, 401, 29}, false},
      {text3, "Close this program when you are done.", {4, 40, 401, 65}, false},
      {text2b, "on the Keyboard that belongs to Player 2", {4, 40, 401, 65}, false},
      {text1a, "Please press [RETURN] (the big one)", {4, 4, 401, 29}, false},
  };
  const std::vector<LabelView> labels = LabelsTopToBottom(Window());
  ASSERT_EQ(labels.size(), std::size(expected));
  for (std::size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE("label " + std::to_string(expected[i].ControlId));
    EXPECT_EQ(labels[i].ControlId, expected[i].ControlId);
    EXPECT_EQ(labels[i].ClassName, "Static");
    EXPECT_EQ(labels[i].Text, expected[i].Text);
    EXPECT_EQ(labels[i].Bounds.left, expected[i].Bounds.left);
    EXPECT_EQ(labels[i].Bounds.top, expected[i].Bounds.top);
    EXPECT_EQ(labels[i].Bounds.right, expected[i].Bounds.right);
    EXPECT_EQ(labels[i].Bounds.bottom, expected[i].Bounds.bottom);
    EXPECT_EQ(labels[i].Visible, expected[i].Visible);
    EXPECT_TRUE(labels[i].Centred);
  }
}

// With more than two players the second prompt names each player in turn,
// in its own label.
TEST(PromptLabelWindowsTest, TheSecondPromptNamesThePlayerItAsksFor) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  HWND parent = ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 420, 120, nullptr, nullptr, instance, nullptr);
  ASSERT_NE(parent, nullptr);
  {
    PromptLabelWindows labels;
    ASSERT_TRUE(labels.Create(parent, instance, DpiScale(96)));
    EXPECT_EQ(TextOf(labels.WindowOf(PromptLabel::text2b)), "on the Keyboard that belongs to Player 2");
    labels.AskFor(Player::Seven);
    EXPECT_EQ(TextOf(labels.WindowOf(PromptLabel::text2b)), "on the Keyboard that belongs to Player 7");
    labels.AskFor(Player::Two);
    EXPECT_EQ(TextOf(labels.WindowOf(PromptLabel::text2b)), "on the Keyboard that belongs to Player 2");
  }
  ::DestroyWindow(parent);
}

TEST_F(MainWindowTest, LabelsShareOneArialFontNineteenPixelsHigh) {
  Build("");
  HFONT shared = nullptr;
  for (int id = text0; id <= text3; ++id) {
    auto font = reinterpret_cast<HFONT>(::SendMessageA(::GetDlgItem(Window(), id), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr) << "label " << id;
    if (!shared) shared = font;
    EXPECT_EQ(font, shared) << "label " << id;
  }
  LOGFONTA logFont{};
  ASSERT_NE(::GetObjectA(shared, sizeof logFont, &logFont), 0);
  EXPECT_EQ(logFont.lfHeight, -19);
  EXPECT_STREQ(logFont.lfFaceName, "Arial");
  EXPECT_EQ(logFont.lfCharSet, ANSI_CHARSET);
  EXPECT_EQ(logFont.lfWeight, FW_NORMAL);
  EXPECT_FALSE(logFont.lfItalic || logFont.lfUnderline || logFont.lfStrikeOut);
}

TEST_F(MainWindowTest, ScalesTheWholeLayoutWithThePixelsPerInch) {
  Build("", 144);
  const RECT client = ClientRect(Window());
  EXPECT_EQ(client.right, 608);  // 405 * 1.5, rounded
  EXPECT_EQ(client.bottom, 104);  // 69 * 1.5, rounded
  HWND text1bLabel = ::GetDlgItem(Window(), text1b);
  RECT bounds{};
  ::GetWindowRect(text1bLabel, &bounds);
  ::MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&bounds), 2);
  EXPECT_EQ(bounds.left, 12);
  EXPECT_EQ(bounds.top, 60);
  EXPECT_EQ(bounds.right - bounds.left, 596);
  EXPECT_EQ(bounds.bottom - bounds.top, 38);
  LOGFONTA logFont{};
  ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(text1bLabel, WM_GETFONT, 0, 0)), sizeof logFont, &logFont);
  EXPECT_EQ(logFont.lfHeight, -29);
}

// Each window reads the settings into tables of its own: nothing an earlier
// window read is left, and the keys go through what this file names.
TEST_F(MainWindowTest, FormCreateReadsTheSettingsIntoItsOwnTablesThenRegistersForRawInput) {
  Build("[player1]\n0x51=0x52\n");  // an earlier window
  window_.reset();
  DropPendingQuit();
  bool labelsExistWhileReading = false;
  UINT registrationsWhileReading = 99;
  onRead_ = [&] {
    HWND window = ::FindWindowW(TestClassName, nullptr);
    labelsExistWhileReading = window && ::GetDlgItem(window, text0) && ::GetDlgItem(window, text3);
    UINT count = 0;
    ::GetRegisteredRawInputDevices(nullptr, &count, sizeof(RAWINPUTDEVICE));
    registrationsWhileReading = count;
  };
  Build("[settings]\naskplayer2=1\n[player1]\n0x41=0x42\n[player2]\nzz=0x44\n");

  EXPECT_TRUE(labelsExistWhileReading);
  EXPECT_EQ(registrationsWhileReading, 0u) << "the settings are read before raw input is registered";

  EXPECT_EQ(VisibleLabels(Window()), std::vector<int>{text0}) << "\"init\" until the start-up wait is over";
  // A refused text is reported and the end requested; creation goes on to
  // the registration all the same.
  EXPECT_EQ(report_.Calls, (std::vector<std::string>{"Cant convert this number: zz", RecordingReport::EndRequest}));

  RAWINPUTDEVICE devices[4] = {};
  UINT count = 4;
  ASSERT_EQ(::GetRegisteredRawInputDevices(devices, &count, sizeof(RAWINPUTDEVICE)), 1u);
  EXPECT_EQ(devices[0].usUsagePage, 1);
  EXPECT_EQ(devices[0].usUsage, 6);
  EXPECT_EQ(devices[0].dwFlags, static_cast<DWORD>(RIDEV_INPUTSINK));
  EXPECT_EQ(devices[0].hwndTarget, Window());

  ::SendMessageW(Window(), WM_TIMER, 1, 0);  // the start-up wait, over at once
  ASSERT_EQ(VisibleLabels(Window()), (std::vector<int>{text1a, text1b}));
  const HANDLE player1 = reinterpret_cast<HANDLE>(0x77), player2 = reinterpret_cast<HANDLE>(0x78);
  Receive(player1, VK_RETURN, true);
  EXPECT_EQ(VisibleLabels(Window()), (std::vector<int>{text2a, text2b})) << "askplayer2=1 asks for player 2";
  rawInput_.Queue = {{QueuedRawInput::Keyboard(player2, VK_RETURN, true), 32},
                     {QueuedRawInput::Keyboard(player1, 0x51, false), 32},
                     {QueuedRawInput::Keyboard(player1, 0x41, false), 32}};
  for (int i = 0; i < 3; ++i) ::SendMessageW(Window(), WM_INPUT, RIM_INPUT, i);
  const auto scan = [](uint32_t code) { return RecordingKeyWriter::ScanFor(code) & 0xFF; };
  EXPECT_EQ(writer_.Calls, (std::vector<KeyWriterCall>{{KeyWriterCall::MapVirtualKey, 0x42, 0, 0, 0},
                                                    {KeyWriterCall::KeybdEvent, 0x42, scan(0x42), 0,
                                                     InjectedKeySignature}}));
}

// "players=N" with every player's W sending a key of that player's own:
// player k's is the keypad's k.
std::string PlayersSettings(std::size_t count) {
  std::string text = "[settings]\nplayers=" + std::to_string(count) + "\n";
  for (std::size_t player = 1; player <= count; ++player)
    text += "[player" + std::to_string(player) + "]\n0x57=" + std::to_string(VK_NUMPAD0 + player) + "\n";
  return text;
}

// Keyboard k's raw-input handle (k from 1). The handles differ only above
// their low 16 bits, as the handles of two devices may: a handle cut short
// anywhere on the way would make them one keyboard.
HANDLE KeyboardHandle(std::size_t keyboard) {
  return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(keyboard << 16 | 0x77));
}

// "players=N" for two and for eight: each keyboard is told apart by its
// raw-input device, claims the place asked for with RETURN, and holds that
// place only; nothing is routed until the last player has claimed; then
// each player's W goes through that player's table alone, and a keyboard
// that no player claimed sends nothing.
TEST_F(MainWindowTest, EachKeyboardClaimsThePlaceAskedForAndTypesThroughItsPlayersTable) {
  const auto scan = [](uint32_t code) { return RecordingKeyWriter::ScanFor(code) & 0xFF; };
  for (const std::size_t count : {std::size_t{2}, MaxPlayers}) {
    SCOPED_TRACE(std::to_string(count) + " players");
    Build(PlayersSettings(count));
    EXPECT_EQ(report_.Calls, std::vector<std::string>{});
    ::SendMessageW(Window(), WM_TIMER, 1, 0);  // the start-up wait, over at once

    for (std::size_t player = 1; player <= count; ++player) {
      SCOPED_TRACE("asking for player " + std::to_string(player));
      Receive(KeyboardHandle(1), 'W', false);
      Receive(KeyboardHandle(1), 'W', true);
      if (player > 1) {
        // The keyboard that claimed last, once more: it keeps its place and
        // takes no other.
        Receive(KeyboardHandle(player - 1), VK_RETURN, false);
        Receive(KeyboardHandle(player - 1), VK_RETURN, true);
        EXPECT_EQ(VisibleLabels(Window()), (std::vector<int>{text2a, text2b}));
        EXPECT_EQ(TextOf(::GetDlgItem(Window(), text2b)),
                  "on the Keyboard that belongs to Player " + std::to_string(player));
      } else {
        EXPECT_EQ(VisibleLabels(Window()), (std::vector<int>{text1a, text1b}));
      }
      Receive(KeyboardHandle(player), VK_RETURN, false);
      Receive(KeyboardHandle(player), VK_RETURN, true);
    }
    EXPECT_EQ(VisibleLabels(Window()), std::vector<int>{text3});
    EXPECT_EQ(writer_.Calls, std::vector<KeyWriterCall>{}) << "routed before every player had a keyboard";

    // Last player first, so that no order of the search for a keyboard's
    // player passes by chance; then a keyboard no player claimed, whose
    // RETURN claims nothing either.
    std::vector<KeyWriterCall> expected;
    for (std::size_t player = count; player >= 1; --player) {
      Receive(KeyboardHandle(player), 'W', false);
      const uint32_t target = VK_NUMPAD0 + static_cast<uint32_t>(player);
      expected.push_back({KeyWriterCall::MapVirtualKey, target, 0, 0, 0});
      expected.push_back({KeyWriterCall::KeybdEvent, target, scan(target), 0, InjectedKeySignature});
    }
    Receive(KeyboardHandle(count + 1), VK_RETURN, false);
    Receive(KeyboardHandle(count + 1), VK_RETURN, true);
    Receive(KeyboardHandle(count + 1), 'W', false);
    EXPECT_EQ(writer_.Calls, expected);
    EXPECT_EQ(VisibleLabels(Window()), std::vector<int>{text3});

    window_.reset();
    DropPendingQuit();
    writer_.Calls.clear();
    report_.Calls.clear();
  }
}

void ExpectCentred(HWND window) {
  RECT frame{};
  ::GetWindowRect(window, &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  EXPECT_EQ(frame.left, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  EXPECT_EQ(frame.top, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2);
}

TEST_F(MainWindowTest, FirstShowingCentresTheWindowAndThePromptFollowsTheTimer) {
  Build("");
  ::ShowWindow(Window(), SW_SHOWNORMAL);
  EXPECT_EQ(VisibleLabels(Window()), std::vector<int>{text0});
  ExpectCentred(Window());

  ASSERT_TRUE(pump_.Until([&] { return LabelVisible(Window(), text1a); }));
  EXPECT_EQ(VisibleLabels(Window()), (std::vector<int>{text1a, text1b}));
}

// A first showing minimised or maximised comes with no WM_SHOWWINDOW; the
// first restore must still put the window in the middle of the screen.
TEST_F(MainWindowTest, FirstRestoreAfterAMinimisedOrMaximisedStartIsCentred) {
  const struct {
    const char* Name;
    int ShowCommand;
  } starts[] = {{"minimised", SW_SHOWMINNOACTIVE}, {"minimised and active", SW_SHOWMINIMIZED},
                {"maximised", SW_SHOWMAXIMIZED}};
  for (const auto& start : starts) {
    SCOPED_TRACE(start.Name);
    Build("");
    ::ShowWindow(Window(), start.ShowCommand);
    pump_.For(50);
    ::ShowWindow(Window(), SW_RESTORE);
    EXPECT_FALSE(::IsIconic(Window()) || ::IsZoomed(Window()));
    ExpectCentred(Window());
    window_.reset();
    DropPendingQuit();
  }
}

TEST_F(MainWindowTest, StartedMinimisedPromptsOnlyOnceRestored) {
  Build("");
  ::ShowWindow(Window(), SW_SHOWMINNOACTIVE);
  pump_.For(600);
  EXPECT_EQ(VisibleLabels(Window()), std::vector<int>{text0});

  ::ShowWindow(Window(), SW_RESTORE);
  ASSERT_TRUE(pump_.Until([&] { return LabelVisible(Window(), text1a); }));
  EXPECT_EQ(VisibleLabels(Window()), (std::vector<int>{text1a, text1b}));
}

TEST_F(MainWindowTest, OnlyAPassageFromHiddenToShownStartsTheTimerAgain) {
  Build("");
  ShowAndWaitForThePrompt();
  // Move the prompt on by hand, as an assignment would.
  HWND upper = ::GetDlgItem(Window(), text1a), lower = ::GetDlgItem(Window(), text1b);
  ::ShowWindow(upper, SW_HIDE);
  ::ShowWindow(lower, SW_HIDE);
  ::ShowWindow(::GetDlgItem(Window(), text3), SW_SHOWNA);

  ::ShowWindow(Window(), SW_MINIMIZE);
  ::ShowWindow(Window(), SW_RESTORE);
  pump_.For(600);
  EXPECT_EQ(VisibleLabels(Window()), std::vector<int>{text3}) << "minimise and restore are no new showing";

  ::ShowWindow(Window(), SW_HIDE);
  ::ShowWindow(Window(), SW_SHOWNORMAL);
  ASSERT_TRUE(pump_.Until([&] { return LabelVisible(Window(), text1a); }));
  EXPECT_EQ(VisibleLabels(Window()), (std::vector<int>{text1a, text1b, text3}));
}

TEST_F(MainWindowTest, ClosingEndsTheRunAndTheRawInputRegistration) {
  Build("");
  ::ShowWindow(Window(), SW_SHOWNORMAL);
  ::SendMessageA(Window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(window_->Handle(), nullptr);
  EXPECT_FALSE(::FindWindowW(TestClassName, nullptr));
  MSG quit{};
  ASSERT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(quit.wParam, 0u) << "exit code";
  UINT count = 0;
  ::GetRegisteredRawInputDevices(nullptr, &count, sizeof(RAWINPUTDEVICE));
  EXPECT_EQ(count, 0u);
}

// A read that fails leaves no trace, whatever the buffer holds afterwards;
// the same record read in full assigns the keyboard.
TEST_F(MainWindowTest, AFailedReadRoutesNothing) {
  Build("");
  ShowAndWaitForThePrompt();
  rawInput_.Calls.clear();
  const HANDLE keyboard = reinterpret_cast<HANDLE>(0x77);
  const RAWINPUT returnReleased = QueuedRawInput::Keyboard(keyboard, VK_RETURN, true);
  rawInput_.Queue = {{returnReleased, static_cast<UINT>(-1)}};
  ::SendMessageA(Window(), WM_INPUT, RIM_INPUT, 0x1234);
  EXPECT_EQ(VisibleLabels(Window()), (std::vector<int>{text1a, text1b})) << "player 1 still asked for";

  rawInput_.Queue = {{returnReleased, 32}};
  ::SendMessageA(Window(), WM_INPUT, RIM_INPUT, 0x1234);
  EXPECT_EQ(VisibleLabels(Window()), std::vector<int>{text3}) << "player 1 has a keyboard";

  ASSERT_EQ(rawInput_.Calls.size(), 2u);
  for (const QueuedRawInput::Call& call : rawInput_.Calls) {
    EXPECT_EQ(call.Command, static_cast<UINT>(RID_INPUT));
    EXPECT_EQ(call.Size, 40u);
    EXPECT_EQ(call.HeaderSize, 16u);
  }
}

// An error that escapes a handler is shown in a box captioned with the
// application title, owned by the window; the next message is handled as
// usual.
TEST_F(MainWindowTest, AnErrorEscapingAHandlerIsShownAndTheWindowGoesOn) {
  FailingOnceKeyWriter writer;
  Build("[player1]\n0x41=0x42\n", writer);
  ShowAndWaitForThePrompt();
  const HANDLE keyboard = reinterpret_cast<HANDLE>(0x77);
  rawInput_.Queue = {{QueuedRawInput::Keyboard(keyboard, VK_RETURN, true), 32},
                     {QueuedRawInput::Keyboard(keyboard, 'A', false), 32},
                     {QueuedRawInput::Keyboard(keyboard, 'A', true), 32}};
  ::SendMessageA(Window(), WM_INPUT, RIM_INPUT, 1);
  ASSERT_EQ(VisibleLabels(Window()), std::vector<int>{text3}) << "player 1 has a keyboard";

  std::atomic<bool> done{false};
  std::string boxText;
  HWND boxOwner = nullptr;
  std::thread user([&] {
    while (!done) {
      HWND box = ::FindWindowA("#32770", "Keyforker11");
      if (box && ::IsWindowVisible(box)) {
        ::Sleep(100);  // let the box finish laying itself out
        char text[256] = {};
        ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        boxText = text;
        boxOwner = ::GetWindow(box, GW_OWNER);
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        return;
      }
      ::Sleep(10);
    }
  });
  ::SendMessageA(Window(), WM_INPUT, RIM_INPUT, 2);  // returns once the box is closed
  done = true;
  user.join();
  EXPECT_EQ(boxText, "the injection failed");
  EXPECT_EQ(boxOwner, Window());

  ::SendMessageA(Window(), WM_INPUT, RIM_INPUT, 3);
  const auto scan = [](uint32_t code) { return RecordingKeyWriter::ScanFor(code) & 0xFF; };
  EXPECT_EQ(writer.Recorder.Calls.back(),
            (KeyWriterCall{KeyWriterCall::KeybdEvent, 0x42, scan(0x42), KEYEVENTF_KEYUP, InjectedKeySignature}));
  EXPECT_NE(window_->Handle(), nullptr);
}

// Real raw input: keys injected into the system come back to the window as
// WM_INPUT records, are read, decoded and routed; its own injections, marked
// with the signature, are dropped before the routing.
TEST_F(MainWindowTest, RoutesRawKeyboardInputAndDropsItsOwnInjections) {
  Build("[player1]\n0x41=0x42\n0x43=0x44\n");
  ShowAndWaitForThePrompt();

  ::keybd_event(VK_RETURN, 0, 0, 0);
  ::keybd_event(VK_RETURN, 0, KEYEVENTF_KEYUP, 0);
  ASSERT_TRUE(pump_.Until([&] { return LabelVisible(Window(), text3); }));
  EXPECT_EQ(VisibleLabels(Window()), std::vector<int>{text3});
  EXPECT_TRUE(writer_.Calls.empty());

  const auto scan = [](uint32_t code) { return RecordingKeyWriter::ScanFor(code) & 0xFF; };
  ::keybd_event('A', 0, 0, 0);
  ASSERT_TRUE(pump_.Until([&] { return writer_.Calls.size() >= 2; }));
  const std::vector<KeyWriterCall> pressOfB = {{KeyWriterCall::MapVirtualKey, 0x42, 0, 0, 0},
                                            {KeyWriterCall::KeybdEvent, 0x42, scan(0x42), 0, InjectedKeySignature}};
  EXPECT_EQ(writer_.Calls, pressOfB);

  // A marked event, then an unmarked one: only the second may come out.
  ::keybd_event('A', 0, KEYEVENTF_KEYUP, InjectedKeySignature);
  ::keybd_event('C', 0, 0, 0);
  ASSERT_TRUE(pump_.Until([&] { return writer_.Calls.size() >= 4; }));
  ::keybd_event('C', 0, KEYEVENTF_KEYUP, InjectedKeySignature);
  pump_.For(200);
  ASSERT_EQ(writer_.Calls.size(), 4u);
  EXPECT_EQ(writer_.Calls[3], (KeyWriterCall{KeyWriterCall::KeybdEvent, 0x44, scan(0x44), 0, InjectedKeySignature}));
}

}  // namespace
