#include "message_box_report.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "message_pump.h"

namespace {

struct BoxView {
  std::string Text;
  int Buttons = 0;
  bool OkButton = false;
  bool ErrorIcon = false;
  bool Centred = false;
};

BoxView Inspect(HWND box) {
  BoxView view;
  char text[256] = {};
  ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the message's static
  view.Text = text;
  for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    char name[32] = {};
    ::GetClassNameA(child, name, sizeof name);
    const LONG style = ::GetWindowLongA(child, GWL_STYLE);
    if (!(style & WS_VISIBLE)) continue;
    if (lstrcmpiA(name, "Button") == 0) {
      ++view.Buttons;
      view.OkButton = view.OkButton || ::GetDlgCtrlID(child) == IDOK;
    }
    if (lstrcmpiA(name, "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
      const auto icon = reinterpret_cast<HICON>(::SendMessageA(child, STM_GETICON, 0, 0));
      view.ErrorIcon = icon && icon == ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_ERROR));
    }
  }
  RECT frame{};
  ::GetWindowRect(box, &frame);
  const int middleX = (frame.left + frame.right) / 2, middleY = (frame.top + frame.bottom) / 2;
  view.Centred = std::abs(middleX - ::GetSystemMetrics(SM_CXSCREEN) / 2) <= 2 &&
                 std::abs(middleY - ::GetSystemMetrics(SM_CYSCREEN) / 2) <= 2;
  return view;
}

// One test for the whole sequence: the boxes of the desktop are shared, so
// its steps must not run beside each other.
TEST(MessageBoxReportTest, FirstBoxWaitsForOkLaterBoxesCloseByThemselvesAndTheLoopEnds) {
  DropPendingQuit();
  std::atomic<bool> done{false};
  std::atomic<int> boxesPressed{0};
  std::atomic<int> boxesLeftWaiting{0};
  BoxView first;
  // Presses OK on the first box it sees; a later box still on screen after
  // five seconds did not close by itself, and is closed so that the test
  // ends. (Wine may take two seconds to take a closed box off the screen.)
  std::thread user([&] {
    HWND seen = nullptr;
    DWORD seenAt = 0;
    while (!done) {
      HWND box = ::FindWindowA("#32770", "Error");
      if (box && !::IsWindowVisible(box)) box = nullptr;
      if (box && boxesPressed == 0) {
        ::Sleep(100);  // let the box finish laying itself out
        first = Inspect(box);
        ++boxesPressed;
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
      } else if (box && box != seen) {
        seen = box;
        seenAt = ::GetTickCount();
      } else if (box && ::GetTickCount() - seenAt > 5000) {
        ++boxesLeftWaiting;
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        seen = nullptr;
      }
      ::Sleep(10);
    }
  });

  MessageBoxReport report;
  report.ReportRefusedText({"player1", "zz", "0x41", 2, "zz"});
  report.RequestEnd();
  report.ReportRefusedText({"player1", "0x41", " 1.0 ", 3, "1.0"});
  report.RequestEnd();
  report.ReportRefusedText({"player2", "", "0x42", 7, ""});
  report.RequestEnd();
  done = true;
  user.join();

  EXPECT_EQ(boxesPressed, 1);
  EXPECT_EQ(boxesLeftWaiting, 0) << "a box after the end request waited for the user";
  EXPECT_EQ(first.Text, "Cant convert this number: zz") << "the refused text alone, without its place";
  EXPECT_EQ(first.Buttons, 1);
  EXPECT_TRUE(first.OkButton);
  EXPECT_TRUE(first.ErrorIcon);
  EXPECT_TRUE(first.Centred);

  MSG message{};
  ASSERT_TRUE(::PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
      << "the message loop meets the end request";
  EXPECT_EQ(message.wParam, 0u) << "exit code";
}

}  // namespace
