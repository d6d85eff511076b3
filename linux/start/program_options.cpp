/*
 * Turns the command line into one ProgramOptions, names the settings file beside the program, and
 * holds the help text. The parse loop gathers what was given, and a wrong option or a second file
 * to check ends it at once with Refuse and a one-line Problem. After the loop the gathered flags
 * are ranked: help, then version, then check, and otherwise a run. The place in the arguments
 * lives in getopt's globals, so two parses must not run at the same time.
 */
#include "program_options.h"

#include <getopt.h>

#include "settings_path.h"

ProgramOptions ParseProgramOptions(int argc, char* const argv[]) {
  // With a null flag pointer getopt_long returns the last field, so the loop below tells options
  // apart by that letter. 'g' and 'w' are missing from the short option string, so --grab and
  // --no-window have no short form. The all-zero entry ends the table and has to stay last.
  static const option LongOptions[] = {
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {"check", required_argument, nullptr, 'c'},
      {"grab", no_argument, nullptr, 'g'},
      {"no-window", no_argument, nullptr, 'w'},
      {nullptr, 0, nullptr, 0},
  };
  ProgramOptions options;
  // getopt_long keeps its place in globals; 0 starts it afresh, so that a
  // second parse (in tests) reads its own arguments from the first. Its own
  // messages are off: the caller prints one line of its own.
  optind = 0;
  opterr = 0;
  // These are only noted in the loop and ranked after it, so "--version --help" shows the help
  // whatever the order. A refusal inside the loop returns first, so a wrong option wins even over
  // an earlier --help.
  bool help = false, version = false, check = false;
  std::string checkPath;
  for (;;) {
    // The leading ':' makes a missing argument come back as ':' instead of '?', which keeps the
    // two refusals below apart. The ':' after c says that -c takes an argument.
    const int c = getopt_long(argc, argv, ":hVc:", LongOptions, nullptr);
    if (c == -1) break;
    if (c == 'h') {
      help = true;
    } else if (c == 'g') {
      options.Grab = true;
    } else if (c == 'w') {
      options.NoWindow = true;
    } else if (c == 'V') {
      version = true;
    } else if (c == 'c' && !check) {
      // Only the first check gets here; the branch below refuses a second one, even for the same
      // file, so a path is never silently replaced.
      check = true;
      checkPath = optarg;
    } else if (c == 'c') {
      options.What = ProgramOptions::Action::Refuse;
      options.Problem = "one file to check at most";
      return options;
    } else if (c == ':') {
      options.What = ProgramOptions::Action::Refuse;
      // An argument can only be missing at the end of the command line, and getopt_long has
      // already stepped past the option. A last "--check" is therefore quoted as typed, while for
      // a last "-c" the letter is taken from optopt.
      const std::string given = argv[optind - 1];
      options.Problem = given.rfind("--", 0) == 0 ? "option '" + given + "' requires an argument"
                                                  : "option requires an argument -- '" + std::string(1, char(optopt)) + "'";
      return options;
    } else {
      options.What = ProgramOptions::Action::Refuse;
      const std::string given = argv[optind - 1];
      if (given.rfind("--", 0) != 0) {
        options.Problem = "invalid option -- '" + std::string(1, char(optopt)) + "'";
      } else if (optopt != 0) {
        // A known long option given a value.
        options.Problem = "option '" + given.substr(0, given.find('=')) + "' doesn't allow an argument";
      } else {
        // optopt is 0 when getopt_long knows no long option by that name. The argument is quoted
        // whole, so "--foo=1" keeps its "=1" in the message.
        options.Problem = "unrecognized option '" + given + "'";
      }
      return options;
    }
  }
  // Arguments that are no options are not looked at for help or version: "--help a b" shows the
  // help instead of refusing two files.
  if (help) {
    options.What = ProgramOptions::Action::ShowHelp;
    return options;
  }
  if (version) {
    options.What = ProgramOptions::Action::ShowVersion;
    return options;
  }
  if (check) {
    // By default getopt_long moves arguments that are no options behind the options, so whatever
    // is left starts at optind. The file to check came with the option itself, so one left over is
    // one too many: "--check a b" takes a and refuses b.
    if (optind < argc) {
      options.What = ProgramOptions::Action::Refuse;
      options.Problem = "--check takes the one file it checks, got another: " + std::string(argv[optind]);
      return options;
    }
    // Grab keeps what the loop set, so the check can judge the file as a run with --grab would
    // treat it.
    options.What = ProgramOptions::Action::Check;
    options.SettingsPath = checkPath;
    return options;
  }
  // The difference counts the arguments left over: "keyforker a b c" leaves 3 and is refused with
  // "got 3".
  if (argc - optind > 1) {
    options.What = ProgramOptions::Action::Refuse;
    options.Problem = "one settings file at most, got " + std::to_string(argc - optind);
    return options;
  }
  // Without a file the path stays empty, which LookUpSettings takes as the sign to search the
  // usual places. What is still Run from its initializer.
  if (optind < argc) options.SettingsPath = argv[optind];
  return options;
}

// Splits behind the last '/', so only the file name reaches SettingsPathFor and the folder is put
// back unchanged. For "/opt/keyforker/keyforker" the slash is at 14 and the name starts at 15,
// which leaves "/opt/keyforker/" as the folder. A path without a slash is all name, and the result
// is then relative to the working folder.
std::string DefaultSettingsPath(const std::string& programPath) {
  const std::size_t slash = programPath.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return programPath.substr(0, nameStart) + SettingsPathFor(programPath.substr(nameStart), nullptr);
}

// Returns a string literal, which lives as long as the program and must not be freed. Everything
// up to the closing parenthesis and quote is printed as it stands, so a code comment placed inside
// would show up in the help. Nothing in the text is computed: the options repeat LongOptions and
// the 1 MiB repeats SettingsFileByteLimit, so a change to either has to be made here by hand as
// well.
const char* HelpText() {
  return R"(Usage: keyforker [OPTION]... [SETTINGS-FILE]
Two to eight players, each on a keyboard of their own, one computer: on top
of every key a player types, send the key that this player's table in the
settings file names.

  -c, --check=FILE  show what the program will do with the settings file
                    FILE (every player's tables with key names and codes,
                    and which entries take effect) and every finding in it
                    with its line; then end, with 1 when a text in it would
                    be refused, else 0. Opens no device.
      --grab        keep each player's keys to that player (as grab=1); with
                    --check, check the file as it would run with this option
      --no-window   show the prompts in the terminal alone, even where a
                    display is
  -h, --help        show this help and end
  -V, --version     show the version and end
  --                end of options: the next argument is the settings file

Start it, then the game. Where a display is (X11 or Wayland, and GTK 3),
it shows its window, "Keyforker 11", as the Windows program does: the same
prompts as the terminal, and why a start failed; closing the window ends
it as Ctrl+C does. Without a display, or when GTK or the display refuses,
the terminal alone serves.

It prints "init"; a quarter of a second later it asks
player 1 to press RETURN on their own keyboard (the keyboard counts when the
key is let go). With askplayer2=1 it then asks player 2 the same, and with
players=N each player up to N in turn. Nothing is sent before every player
has a keyboard. From then on every key a player presses or releases also
sends the key of that player's table; keyboards no player took send
nothing. Keys are added, never held back (but see grab=1). Press Ctrl+C, or
close the window, to end: every key it still holds down is let go.

A player's keyboard that goes away (unplugged, asleep) is said so, and that
player is asked again while the others play on: the same keyboard plugged
in again (same ids, same port or serial) is theirs at once, and RETURN on a
keyboard no player has also takes their place (the lowest-numbered player
whose keyboard is gone first).

Without SETTINGS-FILE it reads the first of these that is there:
  1. your own: $XDG_CONFIG_HOME/keyforker/keyforker.ini, or
     ~/.config/keyforker/keyforker.ini when XDG_CONFIG_HOME is unset or empty;
  2. the program's own path with ".ini" in place of its extension
     (/opt/keyforker/keyforker reads /opt/keyforker/keyforker.ini);
  3. the computer's: /etc/xdg/keyforker/keyforker.ini (or keyforker/
     keyforker.ini in each folder of $XDG_CONFIG_DIRS, when it names any).
It is the same file as for the Windows program:
  [settings]  players=N      N players, 2 to 8, each asked for a keyboard of
                             their own; a keyboard takes one place only.
                             When it is there, askplayer2 is not read
              askplayer2=1   player 2 is asked for a keyboard of their own;
                             otherwise every keyboard but player 1's is
                             player 2's
  [player1]   KEY=KEY ...    up to 32 entries: key pressed = key to send
  [player2]   KEY=KEY ...    and so on up to [player8]; the tables of
                             players beyond the count are never read
Only this program reads these (the Windows program ignores them):
  [settings]  grab=1         a claimed keyboard is this program's alone once
                             its keys are up: keys in its player's tables go
                             out only as what they name, every other key of
                             it as typed; given back at the end. --check
                             names the usual keys this takes (Ctrl+C's too)
  [pad1]      KEY=CONTROL    up to 32 entries: player 1 gets a game pad,
  [pad2]      KEY=CONTROL    "Keyforker pad 1" (pad 2 to pad 8 likewise),
                             made at the start in player order and removed
                             at the end. CONTROL is one
                             of a b x y lb rb lt rt back start guide ls rs,
                             dpad-up/-down/-left/-right, ls-up/-down/-left/
                             -right, rs-up/-down/-left/-right
Keys are Windows virtual-key codes in decimal (65) or hexadecimal (0x41, $41,
x41); docs/key-codes.md lists them with their Linux key names. Without a
settings file, or with one in which no entry takes effect, it says so in one
line, runs and sends nothing. Only a regular file of at most 1 MiB is read:
a folder, pipe, device or larger file ends it at once.

On Linux: a mapped Shift or Control sends its key while the Shift or
Control itself stays held (Windows lets it go first; a second keyboard
cannot); with grab=1 the game sees no mapped key at all. Two keys mapped
to one key hold it until both are let go.

It reads the keyboards in /dev/input (group "input") and sends through
/dev/uinput; the udev rule 60-keyforker.rules gives the "input" group both.
One copy runs on the computer at a time, whoever starts it: a second start
says which process of which user runs and ends (the running copy holds a
lock on /dev/uinput, which only those who may run it can open).

Exit status: 0 when ended by Ctrl+C, SIGTERM, SIGHUP or by closing the
window, and when a copy runs already; 1 for a settings file with a text
that is no number or names no pad control, for a missing permission or
device, for a lock on /dev/uinput held by another program, and for a wrong
command line. With --check: 0 for a file the program takes, 1 for one with a
refused text, a file that is missing or cannot be read.
)";
}
