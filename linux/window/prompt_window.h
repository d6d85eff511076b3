#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "label_handover.h"
#include "prompt_layout.h"
#include "unique_fd.h"

class GtkLibrary;
struct _GtkWidget;

// The Windows program's window on Linux, through GTK 3 on the display the
// environment names (X11 or Wayland): caption "Keyforker 11", the same
// labels in the same places, centred where the display lets a program
// place its window, and of its own size. It runs on a thread of its own
// and takes its labels from a LabelHandover, so that routing never waits
// for it; it takes no keys. Closing it asks for the end, which the event
// loop then makes as for Ctrl+C.
class PromptWindow {
 public:
  PromptWindow();
  ~PromptWindow();
  PromptWindow(const PromptWindow&) = delete;
  PromptWindow& operator=(const PromptWindow&) = delete;

  enum class Outcome {
    Shown,
    // The environment names no display, GTK 3 is missing or the display
    // refuses.
    NotShown,
    // Too few threads can be made for GTK's start (a limit of processes),
    // which would end the program: ThreadError() says why.
    NoThreads,
    // The display went away while the window opened (DisplayGone()).
    DisplayGone,
  };
  // Shows the window, showing "init". Unless it is shown, no window is
  // left, nor any thread of it but one that its lost display keeps.
  Outcome Open();
  int ThreadError() const { return threadError_; }

  // What the router changes; its changes show soon after.
  PromptLabels& Labels() { return handover_; }

  // Readable once the window has been closed (by its close button, the
  // window manager, or the compositor), or its display went away.
  int ClosedFd() const { return closed_.Get(); }
  // The X display went away (its server ended, with the session that ran
  // it). The window's thread stays where it learnt it for good, holding
  // Xlib's lock of the display: the program is to end without the X
  // libraries' own ends (_exit), which would wait for that lock.
  bool DisplayGone() const { return displayGone_; }

  // Shows `text` in place of the labels: the start failed, and where no
  // terminal is in sight the window is where it can be read.
  void ShowProblem(const std::string& text);
  // Shows `text` below the labels, which go on: what the start had to say
  // (no settings file, say) while the program runs.
  void ShowNotice(const std::string& text);

  // Takes the window down and ends its thread. A thread held up by its
  // display is left to end with the process: the end of the program does
  // not wait for a display.
  void Close();

 private:
  void Serve();
  bool Build();
  void Apply();
  void Show(const std::string& text, bool inPlaceOfLabels);
  // GTK calls these with its own types.
  friend struct WindowCallbacks;

  std::unique_ptr<GtkLibrary> gtk_;
  UniqueFd wake_;
  UniqueFd closed_;
  EventFdWaker waker_;
  LabelHandover handover_;
  std::thread thread_;
  std::atomic<bool> ending_{false};
  std::atomic<bool> displayGone_{false};
  int threadError_ = 0;

  // Handed between the window's thread and the main thread: how far the
  // window is, and the text it is to show beside or in place of the labels.
  std::mutex mutex_;
  std::condition_variable changed_;
  enum class Phase { Opening, Shown, Failed, Ended } phase_ = Phase::Opening;
  std::string message_;
  bool messageInPlaceOfLabels_ = false;

  // The window's thread alone.
  _GtkWidget* window_ = nullptr;
  _GtkWidget* area_ = nullptr;
  _GtkWidget* labels_[LabelCount] = {};
  _GtkWidget* messageLabel_ = nullptr;
  LabelHandover::Labels shown_{};
  std::string shownMessage_;
  bool shownInPlaceOfLabels_ = false;
};
