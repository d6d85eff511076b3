// The program itself, started as a player would, for every way of starting
// it that ends before it touches a device: options and the settings file.
// Each case checks the exit code and both outputs whole.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "scratch_folder.h"

extern char** environ;

namespace {

struct ProgramRun {
  int ExitCode = -1;
  std::string Out, Err;
};

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

class ProgramStart : public ::testing::Test {
 protected:
  // Runs the program as a player starts it. This machine has no
  // /dev/uinput: every start that gets past its settings ends there.
  ProgramRun Start(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), KF_PROGRAM_FILE);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin"};
    for (char** variable = environ; *variable != nullptr; ++variable)
      if (std::string(*variable).rfind("ASAN_OPTIONS=", 0) == 0) environment.push_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    // Both outputs go to files: a pipe could fill while the other is read.
    const std::string outPath = Folder + "/out", errPath = Folder + "/err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    ProgramRun run;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    if (spawned != 0) return run;
    int status = 0;
    ::waitpid(child, &status, 0);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (auto [path, text] : {std::pair{outPath, &run.Out}, std::pair{errPath, &run.Err}}) {
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      *text = ReadAll(fd);
      ::close(fd);
      ::unlink(path.c_str());
    }
    return run;
  }

  std::string Settings(const std::string& text) {
    std::ofstream(Folder + "/k.ini", std::ios::binary) << text;
    return Folder + "/k.ini";
  }

  const ScratchFolder Scratch{"start"};
  const std::string Folder = Scratch.Path();
};

TEST_F(ProgramStart, VersionAndHelpEndAtOnce) {
  const ProgramRun version = Start({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out, "keyforker 1.0.0\n");
  EXPECT_EQ(version.Err, "");
  const ProgramRun help = Start({"--help", "k.ini"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_EQ(help.Out.rfind("Usage: keyforker [OPTION]... [SETTINGS-FILE]\n", 0), 0u) << help.Out;
  EXPECT_EQ(help.Err, "");
}

TEST_F(ProgramStart, WrongCommandLineSaysWhatAndHowToLearnMore) {
  const ProgramRun run = Start({"--frobnicate", "k.ini"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "keyforker: unrecognized option '--frobnicate'\nTry 'keyforker --help' for more information.\n");
}

// The review of a file: shown whole on standard output, the exit code says
// whether the program would refuse the file; a missing file is no file to
// check. None of this needs the lock or a device.
TEST_F(ProgramStart, CheckShowsTheTablesAndFindingsAndTellsARefusedFile) {
  const std::string good = Settings("[settings]\naskplayer2=1\n[player1]\n87=0x68\n87=0x69\n[player2]\n87=73\n");
  const ProgramRun fine = Start({"--check", good});
  EXPECT_EQ(fine.ExitCode, 0);
  EXPECT_EQ(fine.Err, "");
  EXPECT_NE(fine.Out.find("W (87, 0x57)"), std::string::npos) << fine.Out;
  EXPECT_NE(fine.Out.find("Keypad 8 (104, 0x68)"), std::string::npos) << fine.Out;
  EXPECT_NE(fine.Out.find("line 5"), std::string::npos) << fine.Out;  // the repeated W never counts

  const std::string bad = Settings("[player1]\n87=zz\n");
  const ProgramRun refused = Start({"--check", bad});
  EXPECT_EQ(refused.ExitCode, 1);
  EXPECT_NE(refused.Out.find("Cant convert this number: zz"), std::string::npos) << refused.Out;

  // --grab beside --check: the file as the option would run it.
  const std::string control = Settings("[player1]\n17=0x68\n");
  EXPECT_EQ(Start({"--check", control}).Out.find("with grab, Control (17, 0x11)"), std::string::npos);
  const ProgramRun grabbed = Start({"--check", control, "--grab"});
  EXPECT_EQ(grabbed.ExitCode, 0);
  EXPECT_NE(grabbed.Out.find("\n  line 2: with grab, Control (17, 0x11) on player 1's keyboard"), std::string::npos)
      << grabbed.Out;

  const ProgramRun missing = Start({"--check", Folder + "/none.ini"});
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_EQ(missing.Err, "keyforker: no settings file " + Folder + "/none.ini\n");
}

// Every refused text, each with its place, and the end before any device:
// here none could be opened, so any device message would show it went on.
TEST_F(ProgramStart, RefusedTextsAreAllReportedAndNothingStarts) {
  const std::string path = Settings("[player2]\n65=zz\n[player1]\nq=66\n66=\n");
  const ProgramRun run = Start({path});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "keyforker: " + path + ": [player1] q=66: Cant convert this number: q\n" +
                         "keyforker: " + path + ": [player1] 66=: Cant convert this number: \n" +
                         "keyforker: " + path + ": [player2] 65=zz: Cant convert this number: zz\n");
}

// A text of 10,000 characters comes back as its start, cut, so that the
// line stays a few rows of a terminal.
TEST_F(ProgramStart, ALongRefusedTextComesBackCut) {
  const std::string cut = std::string(32, 'A') + "... (10,000 characters, cut)";
  const std::string path = Settings("[player1]\n" + std::string(10000, 'A') + "=66\n");
  const ProgramRun run = Start({path});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "keyforker: " + path + ": [player1] " + cut + "=66: Cant convert this number: " + cut + "\n");
}

// One fault repeated is said once: a key on 32 lines reads the value of its
// first line for each of the 32 entries.
TEST_F(ProgramStart, ATextRefusedForManyEntriesIsSaidOnce) {
  std::string repeated = "[player1]\n";
  for (int line = 0; line < 32; ++line) repeated += "0x41=zz\n";
  const std::string path = Settings(repeated);
  const ProgramRun run = Start({path});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "keyforker: " + path + ": [player1] 0x41=zz: Cant convert this number: zz (32 times)\n");
}

// A file in which no entry takes effect runs as a missing one does, and
// says so first, in one line; a pad is something sent. The start then ends
// at the missing /dev/uinput, which shows that it went on.
TEST_F(ProgramStart, AFileThatSendsNothingSaysSoInOneLine) {
  const struct {
    const char* Rule;
    std::string Text;
    bool SendsNothing;
  } cases[] = {
      {"empty", "", true},
      {"binary", std::string("\x7F" "ELF\x02\x01\x01\x00\x00[player1]\x00=\x01", 20), true},
      {"no table", "[settings]\naskplayer2=1\n[game]\nspeed=3\n", true},
      {"a table of a player who does not play", "[player3]\n87=73\n", true},
      {"one pad", "[pad1]\n87=a\n", false},
      {"one key", "[player2]\n87=73\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rule);
    const std::string path = Settings(c.Text);
    const ProgramRun run = Start({path});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, "");
    const std::string nothing =
        "keyforker: " + path + ": no entry of any player's table takes effect: no key will be sent\n";
    EXPECT_EQ(run.Err.rfind(nothing, 0) == 0, c.SendsNothing) << run.Err;
    const std::string rest = c.SendsNothing ? run.Err.substr(nothing.size()) : run.Err;
    EXPECT_EQ(rest.rfind("keyforker: /dev/uinput is missing", 0), 0u) << run.Err;
    EXPECT_EQ(std::count(rest.begin(), rest.end(), '\n'), 1) << run.Err;
  }
}

// A folder, a pipe nobody writes to, an endless device: each ends the start
// at once with one line, and --check reads them the same way.
TEST_F(ProgramStart, SettingsFileThatIsNoRegularFileEndsItAtOnce) {
  ASSERT_EQ(::mkdir((Folder + "/folder.ini").c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo((Folder + "/pipe.ini").c_str(), 0600), 0);
  const struct {
    std::string Path, Kind;
  } cases[] = {{Folder + "/folder.ini", "a folder"}, {Folder + "/pipe.ini", "a pipe"}, {"/dev/zero", "a device"}};
  for (const auto& c : cases) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{c.Path}, {"--check", c.Path}}) {
      const ProgramRun run = Start(arguments);
      EXPECT_EQ(run.ExitCode, 1) << arguments.back();
      EXPECT_EQ(run.Out, "");
      EXPECT_EQ(run.Err, "keyforker: cannot read " + c.Path + ": it is " + c.Kind + ", not a settings file\n");
    }
  }
}

}  // namespace
