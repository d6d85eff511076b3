#pragma once

#include <signal.h>

// The signals that end the program and those that stop it: every thread
// keeps them blocked, and the main thread takes them from a signalfd, so
// that an end lets go of every key first.
inline sigset_t EndingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU}) sigaddset(&signals, signal);
  return signals;
}
