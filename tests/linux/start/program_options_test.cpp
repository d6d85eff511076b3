#include "program_options.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Action = ProgramOptions::Action;

struct OptionsCase {
  std::string Name;
  std::vector<std::string> Arguments;  // after the program name
  Action What;
  std::string SettingsPath;
  std::string Problem;
};

void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.Name; }

const std::vector<OptionsCase> OptionsCases = {
    {"NoArguments", {}, Action::Run, "", ""},
    {"SettingsFile", {"my.ini"}, Action::Run, "my.ini", ""},
    {"Help", {"--help"}, Action::ShowHelp, "", ""},
    {"ShortHelp", {"-h"}, Action::ShowHelp, "", ""},
    {"ShortenedLongOption", {"--vers"}, Action::ShowVersion, "", ""},
    {"HelpWinsOverVersion", {"--version", "--help"}, Action::ShowHelp, "", ""},
    {"OptionAfterTheFile", {"my.ini", "-V"}, Action::ShowVersion, "", ""},
    {"DashDashEndsOptions", {"--", "--help"}, Action::Run, "--help", ""},
    {"DashAloneIsAFile", {"-"}, Action::Run, "-", ""},
    {"Check", {"--check", "x.ini"}, Action::Check, "x.ini", ""},
    {"CheckWithEquals", {"--check=x.ini"}, Action::Check, "x.ini", ""},
    {"ShortCheck", {"-c", "x.ini"}, Action::Check, "x.ini", ""},
    {"HelpWinsOverCheck", {"--check", "x.ini", "--help"}, Action::ShowHelp, "", ""},
    {"CheckWithoutFile", {"--check"}, Action::Refuse, "", "option '--check' requires an argument"},
    {"ShortCheckWithoutFile", {"-c"}, Action::Refuse, "", "option requires an argument -- 'c'"},
    {"CheckAndASettingsFile", {"--check", "x.ini", "y.ini"}, Action::Refuse, "",
     "--check takes the one file it checks, got another: y.ini"},
    {"UnknownLongOption", {"--frobnicate", "x.ini"}, Action::Refuse, "", "unrecognized option '--frobnicate'"},
    {"UnknownShortOption", {"-x"}, Action::Refuse, "", "invalid option -- 'x'"},
    {"LongOptionTakesNoValue", {"--help=yes"}, Action::Refuse, "", "option '--help' doesn't allow an argument"},
    {"TwoFiles", {"a.ini", "b.ini"}, Action::Refuse, "", "one settings file at most, got 2"},
};

// The command line `keyforker ARGUMENTS...`, read.
ProgramOptions Parse(const std::vector<std::string>& arguments) {
  std::vector<std::string> storage = {"keyforker"};
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : storage) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return ParseProgramOptions(static_cast<int>(storage.size()), argv.data());
}

class Options : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(Options, AreReadTheGnuWay) {
  const OptionsCase& c = GetParam();
  const ProgramOptions options = Parse(c.Arguments);
  EXPECT_EQ(options.What, c.What);
  EXPECT_EQ(options.SettingsPath, c.SettingsPath);
  EXPECT_EQ(options.Problem, c.Problem);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, Options, ::testing::ValuesIn(OptionsCases),
                         [](const auto& info) { return info.param.Name; });

TEST(DefaultSettingsPath, ReplacesTheExtensionOfTheFileNameOnly) {
  const struct {
    const char* Program;
    const char* Settings;
  } cases[] = {
      {"/opt/kf/keyforker", "/opt/kf/keyforker.ini"},
      {"/opt/kf/keyforker.bin", "/opt/kf/keyforker.ini"},
      {"/opt/kf/a.b.c", "/opt/kf/a.b.ini"},
      // The release archive unpacks into a folder with the version in its name.
      {"/home/p/keyforker-1.0.0-linux/keyforker", "/home/p/keyforker-1.0.0-linux/keyforker.ini"},
      {"/srv/.hidden/keyforker", "/srv/.hidden/keyforker.ini"},
      {"keyforker", "keyforker.ini"},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultSettingsPath(c.Program), c.Settings) << c.Program;
}

TEST(NoWindowOption, KeepsTheProgramToTheTerminal) {
  const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
      {{"--no-window"}, true}, {{"my.ini", "--no-w"}, true}, {{"--grab", "--no-window", "my.ini"}, true},
      {{"my.ini"}, false}};
  for (const auto& [arguments, noWindow] : cases) {
    const ProgramOptions options = Parse(arguments);
    EXPECT_EQ(options.What, ProgramOptions::Action::Run) << arguments.front();
    EXPECT_EQ(options.NoWindow, noWindow) << arguments.front();
  }
}

TEST(GrabOption, IsReadBesideTheOthers) {
  const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
      {{"--grab"}, true}, {{"my.ini", "--grab"}, true}, {{"--gr", "my.ini"}, true}, {{"my.ini"}, false}};
  for (const auto& [arguments, grab] : cases) {
    const ProgramOptions options = Parse(arguments);
    EXPECT_EQ(options.What, ProgramOptions::Action::Run) << arguments.front();
    EXPECT_EQ(options.Grab, grab) << arguments.front();
  }
}

}  // namespace
