// keyforker for Linux: the routing core of the Windows program over evdev
// (every keyboard, read only) and uinput (one keyboard of its own).
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "event_loop.h"
#include "fd_line_sink.h"
#include "keyboard_grab.h"
#include "load_settings.h"
#include "linux_settings_program.h"
#include "located_settings_report.h"
#include "lock_holder.h"
#include "process_owner.h"
#include "program_options.h"
#include "router.h"
#include "settings_check.h"
#include "settings_lookup.h"
#include "settings_review.h"
#include "settings_text_file.h"
#include "single_instance_lock.h"
#include "terminal_prompt.h"
#include "uinput_key_sink.h"
#include "uinput_keyboard.h"
#include "uinput_pad.h"
#include "uinput_pad_sink.h"
#include "unique_fd.h"

namespace {

FdLineSink Out(STDOUT_FILENO);
FdLineSink Err(STDERR_FILENO);

void WriteError(const std::string& line) { Err.WriteLine(line); }

int Fail(const std::string& problem) {
  WriteError("keyforker: " + problem);
  return EXIT_FAILURE;
}

// Shows the review of a settings file; needs no device and no lock.
int CheckSettings(const std::string& path) {
  SettingsTextFile settings;
  switch (settings.Load(path)) {
    case SettingsTextFile::Outcome::Failed:
      return Fail(settings.Problem());
    case SettingsTextFile::Outcome::Missing:
      return Fail("no settings file " + path);
    case SettingsTextFile::Outcome::Read:
      break;
  }
  const ParsedSettings parsed(settings.Text());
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
      return CheckSettings(options.SettingsPath);
    case ProgramOptions::Action::Run:
      break;
  }

  // The ending signals wait in a signalfd from here on, so that an end asked
  // for during the start is taken by the loop, which lets every key go. A
  // closed output pipe is no reason to end.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGHUP);
  sigprocmask(SIG_BLOCK, &ending, nullptr);
  signal(SIGPIPE, SIG_IGN);

  SingleInstanceLock lock;
  switch (lock.Acquire(ComputerLockPath())) {
    case SingleInstanceLock::Outcome::HeldElsewhere:
      Out.WriteLine(AlreadyRunsLine(lock.HolderPid(), ProcessUser(lock.HolderPid())));
      return EXIT_SUCCESS;
    case SingleInstanceLock::Outcome::Failed:
      return Fail(lock.Problem());
    case SingleInstanceLock::Outcome::Acquired:
      break;
  }

  const SettingsLookup lookup = LookUpSettings(options.SettingsPath, ProgramPath(argv[0]), std::getenv("XDG_CONFIG_HOME"),
                                               std::getenv("HOME"), IsThere);
  const std::string& settingsPath = lookup.Path;
  SettingsTextFile settings;
  switch (settings.Load(settingsPath)) {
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
  const RoutingSettings& routingSettings = linuxSettings.Routing;
  if (report.EndRequested()) return EXIT_FAILURE;
  const bool grab = options.Grab || linuxSettings.Grab;

  UinputKeyboard keyboard;
  if (!keyboard.Create(grab)) return Fail(keyboard.Problem());
  // Made before the first prompt and kept to the end, so that a game started
  // meanwhile finds both, player 1's first.
  UinputPad pads[2];
  const PlayerPadMap* padTables[2] = {&linuxSettings.Pads.Pad1, &linuxSettings.Pads.Pad2};
  PadWriter* padWriters[2] = {nullptr, nullptr};
  for (int player = 0; player < 2; ++player) {
    if (!HasPadControls(*padTables[player])) continue;
    if (!pads[player].Create(player + 1)) return Fail(pads[player].Problem());
    padWriters[player] = &pads[player];
    Out.WriteLine("Pad for player " + std::to_string(player + 1) + ": " + pads[player].Name() + " (" +
                  pads[player].Node() + ")");
  }

  const UniqueFd signals(::signalfd(-1, &ending, SFD_NONBLOCK | SFD_CLOEXEC));
  if (!signals.Valid()) return Fail("cannot wait for signals");
  TerminalPrompt prompt(Out);
  UinputKeySink sink(keyboard);
  UinputPadSink padSink(padWriters[0], padWriters[1]);
  Router router(prompt, sink, &padSink);
  router.Use(routingSettings);
  router.UsePads(linuxSettings.Pads);
  EventLoop loop(router, sink, Out, keyboard.Node());
  loop.UsePads(padSink);
  KeyboardGrab keyboardGrab(sink);
  if (grab) loop.UseGrab(keyboardGrab);
  std::string problem;
  if (!loop.Prepare(signals.Get(), problem)) return Fail(problem);
  loop.Run();
  return EXIT_SUCCESS;
}
