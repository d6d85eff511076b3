#include "prompt_window.h"

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <system_error>

#include "ending_signals.h"
#include "gtk_library.h"
#include "thread_headroom.h"

namespace {

// As the desktop entry and the icon are named, so that a desktop matches
// the window with them (its X11 class, its Wayland application id).
constexpr char ProgramName[] = "keyforker";

// Arial at a character height of 19 pixels, as the Windows window's labels
// (a desktop without Arial takes a font of the same widths, such as
// Liberation Sans). A message of the start is longer, and told in smaller
// type.
constexpr char Style[] =
    "#keyforker label { font-family: Arial, sans-serif; font-size: 19px; }\n"
    "#keyforker #message { font-size: 14px; padding: 4px; }\n";

// How long the end of the program waits for the window to go.
constexpr std::chrono::milliseconds EndGrace{500};

// The threads that GTK's start has at once, the window's own among them.
// GLib ends the process when it cannot make a thread it needs
// (g_thread_new), so the window starts only where all of them can be made,
// and the program does without it elsewhere. Measured on Xvfb with a
// session bus: the window's thread and two of GTK's at once (fontconfig's
// start, then pairs of short-lived workers). A desktop adds GLib's lasting
// workers (its main context's, D-Bus's, dconf's): eight leaves room for
// them.
constexpr std::size_t GtkStartThreads = 8;

// The window whose X display Xlib reports lost: the handler is the
// process's, and so is the one window.
PromptWindow* LostDisplayWindow = nullptr;

void Nudge(int eventFd) {
  const uint64_t one = 1;
  static_cast<void>(::write(eventFd, &one, sizeof one));
}

}  // namespace

struct WindowCallbacks {
  static gboolean OnWake(gint fd, GIOCondition, gpointer window) {
    auto& self = *static_cast<PromptWindow*>(window);
    uint64_t count;
    static_cast<void>(::read(fd, &count, sizeof count));
    if (self.ending_) {
      self.gtk_->MainQuit();
    } else {
      self.Apply();
    }
    return G_SOURCE_CONTINUE;
  }

  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer window) {
    // The window stays until the program, having let go of every key, ends.
    Nudge(static_cast<PromptWindow*>(window)->closed_.Get());
    return TRUE;
  }

  // Xlib ends the process once this returns, so it never does: the main
  // thread, told as for a close, lets go of every key and ends the program,
  // which waits for this thread no more.
  static int OnDisplayLost(_XDisplay*) {
    PromptWindow& self = *LostDisplayWindow;
    {
      const std::lock_guard<std::mutex> hold(self.mutex_);
      self.displayGone_ = true;
      if (self.phase_ == PromptWindow::Phase::Opening) self.phase_ = PromptWindow::Phase::Failed;
    }
    self.changed_.notify_all();
    Nudge(self.closed_.Get());
    for (;;) ::pause();
  }
};

PromptWindow::PromptWindow()
    : gtk_(std::make_unique<GtkLibrary>()),
      wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      closed_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      waker_(wake_.Get()),
      handover_(waker_) {}

PromptWindow::~PromptWindow() { Close(); }

PromptWindow::Outcome PromptWindow::Open() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) return Outcome::NotShown;
  if (!wake_.Valid() || !closed_.Valid()) return Outcome::NotShown;
  threadError_ = ThreadHeadroom(GtkStartThreads);
  if (threadError_ != 0) return Outcome::NoThreads;
  try {
    thread_ = std::thread([this] { Serve(); });
  } catch (const std::system_error& error) {
    threadError_ = error.code().value();
    return Outcome::NoThreads;
  }
  std::unique_lock<std::mutex> hold(mutex_);
  changed_.wait(hold, [this] { return phase_ != Phase::Opening; });
  if (phase_ == Phase::Shown) return Outcome::Shown;
  hold.unlock();
  if (displayGone_) {
    thread_.detach();
    return Outcome::DisplayGone;
  }
  thread_.join();
  return Outcome::NotShown;
}

void PromptWindow::Serve() {
  // Made before the main thread blocks them: blocked here, and so in every
  // thread GLib starts from here.
  const sigset_t ending = EndingSignals();
  ::pthread_sigmask(SIG_BLOCK, &ending, nullptr);

  const bool built = gtk_->Load() && Build();
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    phase_ = built ? Phase::Shown : Phase::Failed;
  }
  changed_.notify_all();
  if (!built) return;
  gtk_->Main();
  gtk_->WidgetDestroy(window_);
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    phase_ = Phase::Ended;
  }
  changed_.notify_all();
}

bool PromptWindow::Build() {
  GtkLibrary& gtk = *gtk_;
  gtk.SetProgramName(ProgramName);
  // Without arguments: the program's own options are no GTK options.
  if (!gtk.InitCheck(nullptr, nullptr)) return false;
  // GDK's own handler of a lost X display ends the process from this
  // thread, with every key and pad control still held; this one, set after
  // it, has the main thread end as for SIGTERM. (GDK's Wayland backend ends
  // the process itself, with no handler to set.)
  if (gtk.SetXIOErrorHandler != nullptr) {
    LostDisplayWindow = this;
    gtk.SetXIOErrorHandler(WindowCallbacks::OnDisplayLost);
  }

  GtkCssProvider* style = gtk.CssProviderNew();
  gtk.CssProviderLoad(style, Style, -1, nullptr);
  gtk.AddStyleProvider(gtk.DefaultScreen(), GTK_STYLE_PROVIDER(style), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  gtk.ObjectUnref(style);

  window_ = gtk.WindowNew(GTK_WINDOW_TOPLEVEL);
  gtk.WidgetSetName(window_, ProgramName);
  gtk.WindowSetTitle(GTK_WINDOW(window_), WindowCaption);
  gtk.WindowSetResizable(GTK_WINDOW(window_), FALSE);
  // Where the display lets a program place its window (X11); a Wayland
  // compositor places it itself.
  gtk.WindowSetPosition(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
  gtk.WindowSetIconName(GTK_WINDOW(window_), ProgramName);

  // The labels in their places, and below them or in their stead a message
  // of the start, wrapped to the window's width and as high as it takes.
  GtkWidget* column = gtk.BoxNew(GTK_ORIENTATION_VERTICAL, 0);
  gtk.ContainerAdd(GTK_CONTAINER(window_), column);
  area_ = gtk.FixedNew();
  gtk.WidgetSetSizeRequest(area_, MainClientWidth, MainClientHeight);
  gtk.ContainerAdd(GTK_CONTAINER(column), area_);
  // Made in the Windows form's order, so that they stack as there.
  for (const LabelLayout& layout : LabelsInCreationOrder) {
    GtkWidget* label = gtk.LabelNew(CaptionOf(layout.Label));
    gtk.WidgetSetSizeRequest(label, LabelWidth, LabelHeight);
    // Centred across, at the top, as a Windows static text is drawn.
    gtk.LabelSetXAlign(GTK_LABEL(label), 0.5F);
    gtk.LabelSetYAlign(GTK_LABEL(label), 0.0F);
    gtk.FixedPut(GTK_FIXED(area_), label, layout.Left, layout.Top);
    labels_[static_cast<int>(layout.Label)] = label;
  }
  messageLabel_ = gtk.LabelNew("");
  gtk.WidgetSetName(messageLabel_, "message");
  gtk.WidgetSetSizeRequest(messageLabel_, MainClientWidth, -1);
  gtk.LabelSetLineWrap(GTK_LABEL(messageLabel_), TRUE);
  // Wrapped at the width of the window, not widened to its longest line.
  gtk.LabelSetMaxWidthChars(GTK_LABEL(messageLabel_), 1);
  gtk.LabelSetJustify(GTK_LABEL(messageLabel_), GTK_JUSTIFY_CENTER);
  gtk.ContainerAdd(GTK_CONTAINER(column), messageLabel_);

  gtk.ConnectSignal(window_, "delete-event", G_CALLBACK(WindowCallbacks::OnDelete), this, nullptr,
                    GConnectFlags(0));
  gtk.AddFdWatch(wake_.Get(), G_IO_IN, WindowCallbacks::OnWake, this);
  // Every label is drawn as the prompt has it now, "init" at first.
  shown_.Shown = static_cast<uint8_t>(~handover_.Now().Shown);
  shown_.Asked = Player::Two;
  Apply();
  gtk.WidgetShow(area_);
  gtk.WidgetShow(column);
  gtk.WidgetShow(window_);
  return true;
}

void PromptWindow::Apply() {
  GtkLibrary& gtk = *gtk_;
  std::string message;
  bool inPlaceOfLabels;
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    message = message_;
    inPlaceOfLabels = messageInPlaceOfLabels_;
  }
  const LabelHandover::Labels now = handover_.Now();
  if (now.Asked != shown_.Asked) gtk.LabelSetText(GTK_LABEL(labels_[static_cast<int>(PromptLabel::text2b)]),
                                                  AskedPlayerCaption(now.Asked).c_str());
  for (const LabelLayout& layout : LabelsInCreationOrder) {
    const bool visible = now.IsShown(layout.Label);
    if (visible != shown_.IsShown(layout.Label)) gtk.WidgetSetVisible(labels_[static_cast<int>(layout.Label)], visible);
  }
  if (message != shownMessage_ || inPlaceOfLabels != shownInPlaceOfLabels_) {
    gtk.LabelSetText(GTK_LABEL(messageLabel_), message.c_str());
    gtk.WidgetSetVisible(area_, message.empty() || !inPlaceOfLabels);
    gtk.WidgetSetVisible(messageLabel_, !message.empty());
  }
  shown_ = now;
  shownMessage_ = message;
  shownInPlaceOfLabels_ = inPlaceOfLabels;
}

void PromptWindow::ShowProblem(const std::string& text) { Show(text, true); }

void PromptWindow::ShowNotice(const std::string& text) { Show(text, false); }

void PromptWindow::Show(const std::string& text, bool inPlaceOfLabels) {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    message_ = text;
    messageInPlaceOfLabels_ = inPlaceOfLabels;
  }
  Nudge(wake_.Get());
}

void PromptWindow::Close() {
  if (!thread_.joinable()) return;
  ending_ = true;
  Nudge(wake_.Get());
  std::unique_lock<std::mutex> hold(mutex_);
  if (changed_.wait_for(hold, EndGrace, [this] { return phase_ == Phase::Ended; })) {
    hold.unlock();
    thread_.join();
  } else {
    thread_.detach();
  }
}
