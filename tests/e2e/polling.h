#pragma once

#include <windows.h>

// How long a program just started may take to show its first window or
// box. A Wine process starts in about a second, but many more on an
// emulated machine that other work keeps busy; a wait ends as soon as the
// window shows.
constexpr DWORD ProgramStartWaitMs = 30000;

// Waits for a condition by polling it, up to a deadline. The programs under
// test run in other processes, so there is nothing to wait on but their
// visible effects.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs, DWORD stepMs = 1) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= deadline) return condition();
    Sleep(stepMs);
  }
}

// Seconds since an arbitrary fixed moment, at the resolution of the
// performance counter.
inline double NowSeconds() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency;
}
