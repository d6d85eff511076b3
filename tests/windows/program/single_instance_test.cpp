#include "single_instance.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// Names of this process's own, so that nothing else on the desktop (the
// real program included) takes part.
std::string Unique(const char* what) {
  return std::string("KeyforkerTest.") + what + "." + std::to_string(::GetCurrentProcessId());
}

const std::string MutexName = "Local\\" + Unique("Mutex");
const std::string ClassName = Unique("Window");
// The program looks for its window by its wide class name.
const std::wstring WideClassName(ClassName.begin(), ClassName.end());

void RegisterTestClass() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = ::DefWindowProcA;
  windowClass.hInstance = ::GetModuleHandleA(nullptr);
  windowClass.lpszClassName = ClassName.c_str();
  ::RegisterClassA(&windowClass);
}

HWND MakeWindow() {
  RegisterTestClass();
  return ::CreateWindowExA(0, ClassName.c_str(), "copy", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           ::GetModuleHandleA(nullptr), nullptr);
}

// A process's first window takes Wine seconds on a slow (emulated) machine,
// as it connects to the display. One is made before any test, so that the
// tests' delays between the copies are the ones that count.
class FirstWindowMadeEarly : public ::testing::Environment {
 public:
  void SetUp() override { ::DestroyWindow(MakeWindow()); }
};
[[maybe_unused]] ::testing::Environment* const firstWindow =
    ::testing::AddGlobalTestEnvironment(new FirstWindowMadeEarly);

// Another copy of the program, on a thread of its own since the mutex
// belongs to the thread that takes it. It takes the lock, optionally makes
// its window after a delay, and holds both until told to end.
class OtherCopy {
 public:
  OtherCopy(DWORD windowAfterMs, bool makeWindow, DWORD releaseAfterMs = INFINITE)
      : thread_([=] {
          SingleInstanceLock lock(MutexName.c_str());
          holding_ = lock.TryAcquire();
          const DWORD start = ::GetTickCount();
          HWND window = nullptr;
          while (!end_) {
            const DWORD elapsed = ::GetTickCount() - start;
            if (makeWindow && !window && elapsed >= windowAfterMs) window_ = window = MakeWindow();
            if (releaseAfterMs != INFINITE && elapsed >= releaseAfterMs) break;
            ::Sleep(5);
          }
          if (window) ::DestroyWindow(window);
        }) {
    while (!holding_) ::Sleep(1);
  }
  ~OtherCopy() {
    end_ = true;
    thread_.join();
  }
  HWND Window() const { return window_; }

 private:
  std::atomic<bool> holding_{false};
  std::atomic<bool> end_{false};
  std::atomic<HWND> window_{nullptr};
  std::thread thread_;
};

DWORD WINAPI TakeLockAndVanish(void* acquired) {
  auto* lock = new SingleInstanceLock(MutexName.c_str());  // never released
  *static_cast<std::atomic<bool>*>(acquired) = lock->TryAcquire();
  return 0;
}

StartDecision Decide(DWORD patienceMs = 3000) {
  SingleInstanceLock lock(MutexName.c_str());
  return DecideStart(lock, WideClassName.c_str(), patienceMs);
}

TEST(SingleInstanceTest, AloneTheCopyRuns) {
  const StartDecision start = Decide();
  EXPECT_TRUE(start.RunThisCopy);
  EXPECT_EQ(start.RunningWindow, nullptr);
}

TEST(SingleInstanceTest, HandsOverToTheWindowOfARunningCopy) {
  OtherCopy running(0, true);
  while (!running.Window()) ::Sleep(1);
  const StartDecision start = Decide();
  EXPECT_FALSE(start.RunThisCopy);
  EXPECT_EQ(start.RunningWindow, running.Window());
}

TEST(SingleInstanceTest, WaitsForTheWindowOfACopyStillStarting) {
  OtherCopy starting(300, true);
  const StartDecision start = Decide();
  EXPECT_FALSE(start.RunThisCopy);
  ASSERT_NE(start.RunningWindow, nullptr);
  // The search can find the window before CreateWindowExA has returned its
  // handle to the other thread.
  while (!starting.Window()) ::Sleep(1);
  EXPECT_EQ(start.RunningWindow, starting.Window());
}

TEST(SingleInstanceTest, AWindowOfTheClassCountsAlsoWithoutTheLock) {
  HWND foreign = MakeWindow();
  const StartDecision start = Decide();
  EXPECT_FALSE(start.RunThisCopy);
  EXPECT_EQ(start.RunningWindow, foreign);
  ::DestroyWindow(foreign);
}

TEST(SingleInstanceTest, EndsWithoutRunningWhenTheHolderNeverShowsAWindow) {
  OtherCopy stuck(0, false);
  const StartDecision start = Decide(300);
  EXPECT_FALSE(start.RunThisCopy);
  EXPECT_EQ(start.RunningWindow, nullptr);
}

TEST(SingleInstanceTest, RunsWhenTheHolderEndsWithoutAWindow) {
  {
    OtherCopy ending(0, false, 200);
    const StartDecision start = Decide();
    EXPECT_TRUE(start.RunThisCopy);
  }
  // The same once the holder's thread has gone without letting go: the
  // thread ends inside its lock's lifetime, so the mutex is left abandoned.
  std::atomic<bool> acquired{false};
  HANDLE abandoning = ::CreateThread(nullptr, 0, &TakeLockAndVanish, &acquired, 0, nullptr);
  ASSERT_NE(abandoning, nullptr);
  ::WaitForSingleObject(abandoning, INFINITE);
  ::CloseHandle(abandoning);
  ASSERT_TRUE(acquired);
  EXPECT_TRUE(Decide().RunThisCopy);
}

TEST(SingleInstanceTest, OfTwoCopiesStartedTogetherExactlyOneRuns) {
  for (int round = 0; round < 10; ++round) {
    std::atomic<bool> go{false};
    StartDecision decisions[2] = {};
    HWND windows[2] = {};
    std::atomic<bool> finished[2] = {{false}, {false}};
    std::atomic<bool> end{false};
    auto copy = [&](int i) {
      SingleInstanceLock lock(MutexName.c_str());
      while (!go) {
      }
      decisions[i] = DecideStart(lock, WideClassName.c_str(), 3000);
      if (decisions[i].RunThisCopy) windows[i] = MakeWindow();
      finished[i] = true;
      while (!end) ::Sleep(1);
      if (windows[i]) ::DestroyWindow(windows[i]);
    };
    std::thread first(copy, 0), second(copy, 1);
    go = true;
    while (!finished[0] || !finished[1]) ::Sleep(1);
    end = true;
    first.join();
    second.join();
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_NE(decisions[0].RunThisCopy, decisions[1].RunThisCopy);
    const int runner = decisions[0].RunThisCopy ? 0 : 1;
    EXPECT_EQ(decisions[1 - runner].RunningWindow, windows[runner]);
  }
}

}  // namespace

namespace {

// The hand-over shows the running copy: a minimised window is restored as
// well as brought to the front, a shown one is only brought to the front.
TEST(SingleInstanceTest, HandOverRestoresAMinimisedWindowAndBringsItToTheFront) {
  RegisterTestClass();
  const struct {
    const char* Name;
    int ShowCommand;
  } states[] = {{"minimised", SW_SHOWMINNOACTIVE}, {"shown", SW_SHOWNORMAL}};
  for (const auto& state : states) {
    SCOPED_TRACE(state.Name);
    HWND running = ::CreateWindowExA(0, ClassName.c_str(), "copy", WS_OVERLAPPEDWINDOW, 40, 40, 200, 100,
                                     nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(running, nullptr);
    ::ShowWindow(running, state.ShowCommand);
    HandOverTo(running);
    // The restore is asynchronous; the window's own thread (this one) makes
    // it when it takes its messages.
    const DWORD start = ::GetTickCount();
    MSG message;
    while ((::IsIconic(running) || ::GetForegroundWindow() != running) && ::GetTickCount() - start < 2000) {
      while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&message);
      ::Sleep(10);
    }
    EXPECT_FALSE(::IsIconic(running));
    EXPECT_TRUE(::IsWindowVisible(running));
    EXPECT_EQ(::GetForegroundWindow(), running);
    ::DestroyWindow(running);
  }
}

}  // namespace
