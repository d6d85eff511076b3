#include "device_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scratch_folder.h"

namespace {

class DeviceWatchFolder : public ::testing::Test {
 protected:
  void Touch(const char* name) {
    const int fd = ::open((Folder + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }

  // The names reported now; waits a moment for the first notice.
  std::vector<std::string> Changes(DeviceWatch& watch) {
    pollfd ready{watch.Fd(), POLLIN, 0};
    ::poll(&ready, 1, 1000);
    std::vector<std::string> names;
    watch.ReadChanges(
        [](void* seen, const char* name) { static_cast<std::vector<std::string>*>(seen)->push_back(name); },
        [](void* seen) { static_cast<std::vector<std::string>*>(seen)->push_back("<lost>"); }, &names);
    return names;
  }

  const ScratchFolder Scratch{"watch"};
  const std::string Folder = Scratch.Path();
};

// A new node, and a node whose permissions change (udev granting access a
// moment after the node appears), are both reported; other names are not.
TEST_F(DeviceWatchFolder, ReportsNewEventNodesAndTheirPermissionChanges) {
  DeviceWatch watch;
  ASSERT_TRUE(watch.Start(Folder));
  Touch("js0");
  Touch("event7");
  EXPECT_EQ(Changes(watch), (std::vector<std::string>{"event7"}));
  ASSERT_EQ(::chmod((Folder + "/event7").c_str(), 0640), 0);
  ASSERT_EQ(::chmod((Folder + "/js0").c_str(), 0640), 0);
  EXPECT_EQ(Changes(watch), (std::vector<std::string>{"event7"}));
  ASSERT_EQ(::rename((Folder + "/event7").c_str(), (Folder + "/event8").c_str()), 0);
  EXPECT_EQ(Changes(watch), (std::vector<std::string>{"event8"}));
}

TEST_F(DeviceWatchFolder, MissingFolderCannotBeWatched) {
  DeviceWatch watch;
  EXPECT_FALSE(watch.Start(Folder + "/none"));
}

}  // namespace
