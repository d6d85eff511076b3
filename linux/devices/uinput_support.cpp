/*
 * Works out from files alone what the kernel has of uinput, and words the advice for it.
 * FindUinputSupport tries its sources in turn and stops at the first hit: sysfs, the built-in
 * list, the module list, then the module file itself. UinputMissingProblem turns that answer into
 * the message.
 */
#include "uinput_support.h"

#include <sys/stat.h>

#include <fstream>
#include <string_view>

namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// A line of modules.builtin or modules.dep names the uinput module: its
// path, up to a ":", ends in "uinput.ko", compressed or not.
bool NamesUinput(std::string_view line) {
  // Cutting at the colon drops the dependencies: "kernel/a/b.ko:
  // kernel/drivers/input/misc/uinput.ko" is left as "kernel/a/b.ko" and does not match. With no
  // colon, npos keeps the whole line.
  const std::string_view path = line.substr(0, line.find(':'));
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Searching back from position 0 can match only at the start: "uinput.ko.xz" passes,
  // "my_uinput.ko" does not.
  return name.rfind("uinput.ko", 0) == 0;
}

bool ListsUinput(const std::string& path) {
  // A list that cannot be opened gives no lines, so it counts as not naming uinput.
  std::ifstream list(path);
  for (std::string line; std::getline(list, line);)
    if (NamesUinput(line)) return true;
  return false;
}

}  // namespace

UinputSupport FindUinputSupport(const std::string& root, const std::string& release) {
  if (Exists(root + "/sys/class/misc/uinput")) return UinputSupport::Registered;
  const std::string modules = root + "/lib/modules/" + release;
  if (ListsUinput(modules + "/modules.builtin")) return UinputSupport::Registered;
  // Reached only when neither sysfs nor the built-in list has it, so a hit means the module is
  // still to be loaded.
  if (ListsUinput(modules + "/modules.dep")) return UinputSupport::Module;
  // A system whose module lists were never made still has the file.
  for (const char* ending : {"", ".xz", ".zst", ".gz"})
    if (Exists(modules + "/kernel/drivers/input/misc/uinput.ko" + ending)) return UinputSupport::Module;
  return UinputSupport::None;
}

std::string UinputMissingProblem(UinputSupport support, const std::string& release) {
  switch (support) {
    case UinputSupport::Registered:
      return "/dev/uinput is missing, though the kernel has uinput: its device node was not made (mount devtmpfs "
             "on /dev; in a container, pass the host's /dev/uinput in)";
    case UinputSupport::Module:
      return "/dev/uinput is missing: load the uinput module (modprobe uinput)";
    case UinputSupport::None:
      break;
  }
  return "/dev/uinput is missing, and kernel " + release +
         " has no uinput (no uinput module in /lib/modules/" + release +
         ", none built in: CONFIG_INPUT_UINPUT is not set), so no program can make a keyboard on it: run "
         "Keyforker on a kernel with uinput, as distributions build theirs";
}
