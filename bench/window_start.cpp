// How long a program takes from its start until its first window is on the
// screen, and its resident memory then: the start-up cost of the Linux
// program's window, measured beside a bare Xlib window (bare_x11_window).
// Run on an X display (Xvfb): each run starts the command afresh, waits for
// the map of a top-level window, and ends the command with SIGTERM.
// Usage: window_start RUNS COMMAND [ARGS...]
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: window_start RUNS COMMAND [ARGS...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_start: no X display\n");
    return 1;
  }
  const ::Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  std::vector<double> times;
  long resident = 0;
  for (int run = 0; run < runs; ++run) {
    XSync(display, True);
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      execvp(argv[2], argv + 2);
      _exit(127);
    }
    bool mapped = false;
    while (!mapped) {
      XEvent event;
      XNextEvent(display, &event);
      mapped = event.type == MapNotify && event.xmap.event == root;
    }
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    resident = std::max(resident, ResidentKiB(child));
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
  }
  std::sort(times.begin(), times.end());
  std::printf("%s: window shown after %.1f ms (median of %d, fastest %.1f), resident %ld KiB\n", argv[2],
              times[times.size() / 2], runs, times.front(), resident);
  XCloseDisplay(display);
  return 0;
}
