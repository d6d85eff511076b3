// keyforker for Linux: the routing core of the Windows program over evdev
// (every keyboard, read only) and uinput (one keyboard of its own).
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ending_signals.h"
#include "entry_effect.h"
#include "event_loop.h"
#include "load_settings.h"
#include "linux_settings_program.h"
#include "located_settings_report.h"
#include "key_route.h"
#include "lock_holder.h"
#include "process_owner.h"
#include "program_options.h"
#include "prompt_window.h"
#include "settings_check.h"
#include "settings_lookup.h"
#include "settings_review.h"
#include "settings_text_file.h"
#include "terminal_output.h"
#include "uinput_keyboard.h"
#include "uinput_lock.h"
#include "uinput_pad.h"
#include "unique_fd.h"

namespace {

constexpr const char* DisplayGoneProblem = "the display went away: every key is let go and Keyforker ends";

// Every line the program writes. Its writing thread starts with the run;
// until then, and for the options that only answer, each line is written
// at once.
TerminalOutput Terminal(STDOUT_FILENO, STDERR_FILENO);
LineSink& Out = Terminal.Out();
LineSink& Err = Terminal.Err();

// The window, when one is open. Started from a menu, no terminal is in
// sight: what ends a start is then also kept for the window to show.
PromptWindow* Window = nullptr;
std::string StartLines;

void Tell(LineSink& sink, const std::string& line) {
  sink.WriteLine(line);
  if (Window == nullptr) return;
  if (!StartLines.empty()) StartLines += '\n';
  StartLines += line;
}

void WriteError(const std::string& line) { Tell(Err, line); }

int Fail(const std::string& problem) {
  WriteError("keyforker: " + problem);
  return EXIT_FAILURE;
}

// A start that ends before the keys are routed leaves its lines in the
// window until the window is closed, or until the signals that end the
// program ask for the end.
int EndStart(int status) {
  if (Window == nullptr || StartLines.empty()) return status;
  Window->ShowProblem(StartLines);
  const sigset_t ending = EndingSignals();
  sigprocmask(SIG_BLOCK, &ending, nullptr);
  const UniqueFd signals(::signalfd(-1, &ending, SFD_CLOEXEC));
  pollfd waited[2] = {{Window->ClosedFd(), POLLIN, 0}, {signals.Get(), POLLIN, 0}};
  while (::poll(waited, signals.Valid() ? 2 : 1, -1) < 0 && errno == EINTR) {
  }
  return status;
}

// Its session's display went away: ended as for SIGTERM where the run had
// begun, but not at the players' word, so said, with 1. The window's thread
// stays in Xlib's handler with the display's lock held, for which the X
// libraries' ends, run by exit(), would wait for good: the program ends
// without them.
[[noreturn]] void EndWithoutDisplay() {
  Fail(DisplayGoneProblem);
  Terminal.Stop(TerminalOutput::EndGrace);
  std::_Exit(EXIT_FAILURE);
}

// Whether a player may see the program's lines: a terminal is one of its
// standard streams (not so when started from the desktop's menu).
bool TerminalInSight() {
  return ::isatty(STDIN_FILENO) == 1 || ::isatty(STDOUT_FILENO) == 1 || ::isatty(STDERR_FILENO) == 1;
}

// Opens the window where a display is. False when the start cannot go on:
// the window cannot be had, and no terminal is in sight to serve instead.
bool OpenWindow(PromptWindow& window) {
  switch (window.Open()) {
    case PromptWindow::Outcome::Shown:
      Window = &window;
      return true;
    case PromptWindow::Outcome::NotShown:
      return true;
    case PromptWindow::Outcome::DisplayGone:
      EndWithoutDisplay();
    case PromptWindow::Outcome::NoThreads:
      break;
  }
  const std::string why =
      std::string("no window: the threads it needs cannot be made (") + std::strerror(window.ThreadError()) + ")";
  if (!TerminalInSight()) {
    Fail(why + ": end some programs, or raise the limit of processes (ulimit -u)");
    return false;
  }
  WriteError("keyforker: " + why + ": the terminal serves alone");
  return true;
}

// Shows the review of a settings file; needs no device and no lock. With
// `grab` (--grab) the file is checked as the option would run it.
int CheckSettings(const std::string& path, bool grab) {
  SettingsTextFile settings;
  switch (settings.Load(path)) {
    case SettingsTextFile::Outcome::Failed:
      return Fail(settings.Problem());
    case SettingsTextFile::Outcome::Missing:
      return Fail("no settings file " + path);
    case SettingsTextFile::Outcome::Read:
      break;
  }
  ParsedSettings parsed(settings.Text());
  parsed.Grab = parsed.Grab || grab;
  const std::vector<SettingsFinding> findings = ReviewSettings(parsed, LinuxSettingsProgram());
  std::string report = FormatSettingsCheck(parsed, findings, LinuxSettingsProgram());
  while (!report.empty() && report.back() == '\n') report.pop_back();
  Out.WriteLine(report);
  return SettingsWouldBeRefused(findings) ? EXIT_FAILURE : EXIT_SUCCESS;
}

std::string ProgramPath(const char* argv0) {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return argv0;
  return std::string(path, static_cast<std::size_t>(length));
}

// Reads the settings, makes the program's devices and routes keys until
// the end is asked for.
int Run(const ProgramOptions& options, const char* argv0) {
  // From here on a terminal that takes no output (Ctrl+S) holds up neither
  // the start nor any key.
  Terminal.Start();

  // The running copy is asked first: a second start reads no settings, so a
  // broken file does not hide that one runs. A start that may not run says
  // so once its settings are read, so that their faults are told first.
  UinputLock lock;
  const UinputLock::Outcome locked = lock.Acquire(UinputPath);
  if (locked == UinputLock::Outcome::HeldElsewhere) {
    const LockHolderVerdict holder = JudgeLockHolder(ReadLockHolder(lock.HolderPid()));
    if (!holder.CopyRuns) return Fail(holder.Line);
    Tell(Out, holder.Line);
    return EXIT_SUCCESS;
  }

  // The settings are read while the signals still end the program at once:
  // a file on a stalled network mount must not hold a start that Ctrl+C
  // cannot end. Nothing is made yet that would need letting go of.
  const SettingsLookup lookup =
      LookUpSettings(options.SettingsPath, ProgramPath(argv0), ProcessSettingsEnvironment(), IsThere);
  const std::string& settingsPath = lookup.Path;
  SettingsTextFile settings;
  const SettingsTextFile::Outcome loaded = settings.Load(settingsPath);
  switch (loaded) {
    case SettingsTextFile::Outcome::Failed:
      return Fail(settings.Problem());
    case SettingsTextFile::Outcome::Missing:
      WriteError("keyforker: " + lookup.MissingProblem());
      break;
    case SettingsTextFile::Outcome::Read:
      break;
  }
  LocatedSettingsReport report(settingsPath, WriteError);
  const ParsedSettings linuxSettings = LoadSettings(settings, report, LinuxSettingsProgram());
  report.WriteLines();
  const RoutingSettings& routingSettings = linuxSettings.Routing;
  if (report.EndRequested()) return EXIT_FAILURE;
  // A file that is there but sends nothing (empty, another file named by
  // mistake) runs as a missing one does, and is said as plainly.
  if (loaded == SettingsTextFile::Outcome::Read && !AnyEntryTakesEffect(linuxSettings, LinuxSettingsProgram()))
    WriteError("keyforker: " + settingsPath + ": " + NothingSentProblem);
  if (locked == UinputLock::Outcome::Failed)
    return Fail(lock.OpenError() != 0 ? UinputOpenProblem(lock.OpenError()) : lock.Problem());
  const bool grab = options.Grab || linuxSettings.Grab;

  // The ending signals wait in a signalfd from here on, so that an end asked
  // for during the start is taken by the loop, which lets every key go; so
  // do the signals that stop it, which let go of everything first. Blocked
  // before any reader is made, so that every reader keeps them blocked (the
  // terminal's and the window's threads, made earlier, block them
  // themselves).
  const sigset_t waited = EndingSignals();
  sigprocmask(SIG_BLOCK, &waited, nullptr);

  UinputKeyboard keyboard;
  if (!keyboard.Create(grab)) return Fail(keyboard.Problem());
  // Made before the first prompt and kept to the end, so that a game started
  // meanwhile finds every one, in player order.
  UinputPad pads[MaxPlayers];
  PadWriter* padWriters[MaxPlayers] = {};
  for (std::size_t player = 0; player < routingSettings.Players && player < MaxPlayers; ++player) {
    if (!HasPadControls(linuxSettings.Pads.Pads[player])) continue;
    const int number = NumberOf(PlayerAt(player));
    if (!pads[player].Create(number)) return Fail(pads[player].Problem());
    padWriters[player] = &pads[player];
    Out.WriteLine("Pad for player " + std::to_string(number) + ": " + pads[player].Name() + " (" +
                  pads[player].Node() + ")");
  }

  const UniqueFd signals(::signalfd(-1, &waited, SFD_NONBLOCK | SFD_CLOEXEC));
  if (!signals.Valid()) return Fail("cannot wait for signals");
  const KeyRoute::Parts parts{keyboard, padWriters, Out, Window != nullptr ? &Window->Labels() : nullptr, grab};
  EventLoop loop(parts, routingSettings, linuxSettings.Pads, Err, keyboard.Node());
  std::string problem;
  if (!loop.Prepare(signals.Get(), Window != nullptr ? Window->ClosedFd() : -1, problem)) return Fail(problem);
  // From here on the window shows the prompts, and below them what the
  // start had to say (that no settings file was found, say), since there
  // may be no terminal to read it.
  PromptWindow* const window = Window;
  if (window != nullptr && !StartLines.empty()) window->ShowNotice(StartLines);
  Window = nullptr;
  if (loop.Run(problem)) return EXIT_SUCCESS;
  // No keyboard could be read after all: a start that fails, as above.
  Window = window;
  return Fail(problem);
}

}  // namespace

int main(int argc, char* argv[]) {
  const ProgramOptions options = ParseProgramOptions(argc, argv);
  switch (options.What) {
    case ProgramOptions::Action::ShowHelp: {
      const std::string help = HelpText();
      Out.WriteLine(std::string_view(help).substr(0, help.size() - 1));
      return EXIT_SUCCESS;
    }
    case ProgramOptions::Action::ShowVersion:
      Out.WriteLine("keyforker " KF_VERSION);
      return EXIT_SUCCESS;
    case ProgramOptions::Action::Refuse:
      WriteError("keyforker: " + options.Problem);
      WriteError("Try 'keyforker --help' for more information.");
      return EXIT_FAILURE;
    case ProgramOptions::Action::Check:
      return CheckSettings(options.SettingsPath, options.Grab);
    case ProgramOptions::Action::Run:
      break;
  }

  // A closed output pipe is no reason to end.
  signal(SIGPIPE, SIG_IGN);

  // Shown first, so that it can say why a start ends.
  PromptWindow window;
  if (!options.NoWindow && !OpenWindow(window)) return EXIT_FAILURE;
  const int status = EndStart(Run(options, argv[0]));
  // The keyboards are the next session's.
  if (window.DisplayGone()) EndWithoutDisplay();
  return status;
}
