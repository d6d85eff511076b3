#pragma once

#include <windows.h>

// Closes the start race that the window search alone leaves open: a copy
// becomes visible to the search only once its window exists, so two copies
// started together would both run. The named mutex is taken before the
// search and held until the program ends.
constexpr char SingleInstanceMutexName[] = "Local\\TheKeyforker.SingleInstance";

// How long a copy that finds the mutex held waits for the holder's window.
constexpr DWORD HandOverPatienceMs = 3000;

class SingleInstanceLock {
 public:
  explicit SingleInstanceLock(const char* name);
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
  ~SingleInstanceLock();

  // True when this copy holds the lock afterwards. A mutex that cannot be
  // made counts as free: the window search still applies.
  bool TryAcquire();

 private:
  HANDLE mutex_;
  bool held_ = false;
};

struct StartDecision {
  bool RunThisCopy;
  HWND RunningWindow;  // the copy to hand over to; null if none showed up
};

// Takes the lock, then searches for a top-level window of the class. With
// the lock held elsewhere it waits up to `patienceMs` for the holder's
// window, or for the lock to come free.
StartDecision DecideStart(SingleInstanceLock& lock, const wchar_t* className, DWORD patienceMs);

// Shows the running copy to the player: brings its window to the front and,
// when it is minimised, restores it, since a minimised window in front is
// still nothing the player sees.
void HandOverTo(HWND running);
