#include "single_instance.h"

namespace {

constexpr DWORD PollIntervalMs = 10;

}  // namespace

SingleInstanceLock::SingleInstanceLock(const char* name) : mutex_(::CreateMutexA(nullptr, FALSE, name)) {}

SingleInstanceLock::~SingleInstanceLock() {
  if (held_) ::ReleaseMutex(mutex_);
  if (mutex_) ::CloseHandle(mutex_);
}

bool SingleInstanceLock::TryAcquire() {
  if (held_) return true;
  if (!mutex_) return true;
  // An abandoned mutex is one whose holder ended without letting go; it is
  // ours now all the same.
  const DWORD result = ::WaitForSingleObject(mutex_, 0);
  held_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
  return held_;
}

StartDecision DecideStart(SingleInstanceLock& lock, const wchar_t* className, DWORD patienceMs) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    const bool acquired = lock.TryAcquire();
    // Any top-level window of the class counts as a running copy, also one
    // whose program holds no lock.
    if (HWND running = ::FindWindowW(className, nullptr)) return {false, running};
    if (acquired) return {true, nullptr};
    // The holder may be reading its settings or showing an error box before
    // it has a window. If it never gets one, it runs all the same: this copy
    // ends rather than make a second one.
    if (::GetTickCount() - start >= patienceMs) return {false, nullptr};
    ::Sleep(PollIntervalMs);
  }
}

void HandOverTo(HWND running) {
  ::SetForegroundWindow(running);
  // Asynchronous: the window belongs to another program, which must not be
  // able to hold this one up.
  if (::IsIconic(running)) ::ShowWindowAsync(running, SW_RESTORE);
}
