#include "unreadable_device_notices.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "linux_recorders.h"

namespace {

using Lines = std::vector<std::string>;

// What the stand-in for the devices answers, per path; a path not in it is
// gone or readable after all.
std::map<std::string, std::string> Problems;

std::optional<std::string> ProblemOf(const std::string& path) {
  const auto found = Problems.find(path);
  if (found == Problems.end()) return std::nullopt;
  return found->second;
}

const std::string Denied5 =
    "keyforker: cannot read /dev/input/event5 (Permission denied): its keys count for nobody until it may be read "
    "(join the \"input\" group, or install 60-keyforker.rules)";
const std::string Broken7 = "keyforker: cannot read /dev/input/event7 (Input/output error): its keys count for nobody";

class Notices : public ::testing::Test {
 protected:
  void SetUp() override {
    Problems = {{"/dev/input/event5", "Permission denied"}, {"/dev/input/event7", "Input/output error"}};
  }
  RecordingLines Errors;
  UnreadableDeviceNotices Said{Errors, ProblemOf};
};

// When no keyboard can be read the program ends with one line of its own:
// the lines of the start's scan wait for it to find a keyboard.
TEST_F(Notices, StartsLinesWaitForAKeyboardThenComeInOrder) {
  Said.FailedToOpen("/dev/input/event7");
  Said.FailedToOpen("/dev/input/event5");
  EXPECT_EQ(Errors.Lines, Lines{});
  Said.StartSaying();
  EXPECT_EQ(Errors.Lines, (Lines{Broken7, Denied5}));
  Said.StartSaying();
  EXPECT_EQ(Errors.Lines, (Lines{Broken7, Denied5}));
}

// Every notice of the watch (udev's changes of owner and mode come one by
// one) tries the device again: it is said once, and again only after it was
// read in between.
TEST_F(Notices, EachDeviceIsSaidOnceUntilItWasReadInBetween) {
  Said.StartSaying();
  for (int notice = 0; notice < 3; ++notice) Said.FailedToOpen("/dev/input/event5");
  EXPECT_EQ(Errors.Lines, Lines{Denied5});
  Said.Readable("/dev/input/event5");
  Said.FailedToOpen("/dev/input/event5");
  EXPECT_EQ(Errors.Lines, (Lines{Denied5, Denied5}));
}

// A device unplugged meanwhile is no news, and does not keep its line from
// being said should it fail for a reason later.
TEST_F(Notices, GoneDeviceIsNotSaidNorCountedAsSaid) {
  Said.StartSaying();
  Problems.erase("/dev/input/event5");
  Said.FailedToOpen("/dev/input/event5");
  EXPECT_EQ(Errors.Lines, Lines{});
  Problems["/dev/input/event5"] = "Permission denied";
  Said.FailedToOpen("/dev/input/event5");
  EXPECT_EQ(Errors.Lines, Lines{Denied5});
}

}  // namespace
