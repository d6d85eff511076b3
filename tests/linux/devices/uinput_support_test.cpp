// What a system's files tell of the kernel's uinput when /dev/uinput is
// missing, read from a folder that stands for the root.
#include "uinput_support.h"

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "scratch_folder.h"

namespace {

// Handed to the functions under test, so the results do not depend on the kernel that runs the
// tests.
constexpr const char* Release = "6.1.0-9-amd64";
const std::string Modules = std::string("lib/modules/") + Release;

TEST(UinputSupport, TheSystemsFilesTellWhatTheKernelHas) {
  // Each row lists the files to create, by their path under the root. The name notuinput.ko ends
  // in uinput.ko, so a search for that text alone would wrongly find a module. Compressed modules
  // (.ko.xz, .ko.zst) count too, and a module file is found even without modules.dep. Modules
  // under another release do not count, because the running kernel could not load them.
  const struct {
    const char* Rule;
    std::vector<std::pair<std::string, std::string>> Files;
    UinputSupport Expected;
  } cases[] = {
      {"no modules at all", {}, UinputSupport::None},
      {"modules, none of them uinput",
       {{Modules + "/modules.dep", "kernel/drivers/input/evdev.ko.xz:\nextra/notuinput.ko:\n"},
        {Modules + "/modules.builtin", "kernel/drivers/input/input-core.ko\n"}},
       UinputSupport::None},
      {"a module listed", {{Modules + "/modules.dep", "kernel/drivers/input/misc/uinput.ko.xz:\n"}},
       UinputSupport::Module},
      {"a module without lists", {{Modules + "/kernel/drivers/input/misc/uinput.ko.zst", ""}}, UinputSupport::Module},
      {"built in", {{Modules + "/modules.builtin", "kernel/drivers/input/evdev.ko\nkernel/drivers/input/misc/uinput.ko\n"}},
       UinputSupport::Registered},
      {"loaded: the kernel lists the device", {{"sys/class/misc/uinput/dev", "10:223\n"}}, UinputSupport::Registered},
      {"the module of another kernel",
       {{"lib/modules/5.10.0-1-amd64/modules.dep", "kernel/drivers/input/misc/uinput.ko:\n"}},
       UinputSupport::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rule);
    // A new folder for each row, so that no file of an earlier row can decide a later one.
    const ScratchFolder root("root");
    for (const auto& [path, text] : c.Files) root.Add(path, text);
    EXPECT_EQ(FindUinputSupport(root.Path(), Release), c.Expected);
  }
}

// modprobe helps only where a module waits to be loaded. With no uinput the message names the
// kernel option instead, and with uinput already registered it says that the kernel has it, so
// neither may mention modprobe.
TEST(UinputSupport, OnlyAModuleIsAdvisedToBeLoaded) {
  const std::string none = UinputMissingProblem(UinputSupport::None, Release);
  EXPECT_EQ(none.find("modprobe"), std::string::npos) << none;
  EXPECT_NE(none.find("kernel 6.1.0-9-amd64 has no uinput"), std::string::npos) << none;
  EXPECT_NE(none.find("CONFIG_INPUT_UINPUT"), std::string::npos) << none;
  EXPECT_EQ(UinputMissingProblem(UinputSupport::Module, Release),
            "/dev/uinput is missing: load the uinput module (modprobe uinput)");
  const std::string registered = UinputMissingProblem(UinputSupport::Registered, Release);
  EXPECT_EQ(registered.find("modprobe"), std::string::npos) << registered;
  EXPECT_NE(registered.find("though the kernel has uinput"), std::string::npos) << registered;
}

}  // namespace
