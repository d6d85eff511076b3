// The launch option that README.md gives for a game in Steam: the program
// starts in the background, the game (%command%) runs, and when the game
// ends the program is ended with SIGTERM, letting go of everything.
#include <cstdio>
#include <fstream>
#include <string>

#include "keyforker_vm_fixture.h"

namespace {

// As README.md gives it.
const std::string kLaunchOption = "keyforker & KF=$!; %command%; kill -TERM $KF";

TEST_F(KeyforkerVmTest, SteamsLaunchOptionRunsTheProgramForAsLongAsTheGame) {
  VirtualKeyboard one("Test keyboard 1");
  // The game: it plays until the test has it end.
  const std::string over = "/tmp/game-over";
  std::string line = kLaunchOption;
  line.replace(line.find("%command%"), 9, "sh -c 'until [ -e " + over + " ]; do sleep 1; done'");
  ProgramRun launch("/bin/sh", {"-c", line});
  ASSERT_TRUE(output_.Open(kOutputName, 5s, kOutputVendor, kOutputProduct)) << "the program did not start";
  EXPECT_EQ(launch.WaitForExit(1500ms), std::nullopt) << "the launch ended while the game played";
  EXPECT_FALSE(output_.Gone()) << "the program ended while the game played";

  std::ofstream(over).put('\n');
  EXPECT_EQ(launch.WaitForExit(10s), std::optional<int>(0));
  output_.Drain(1s);
  EXPECT_TRUE(output_.Gone()) << "the program runs on after the game";
  std::remove(over.c_str());
}

}  // namespace
