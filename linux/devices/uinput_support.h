#pragma once

#include <string>

// What the running kernel has of uinput, as far as a system's files tell,
// for a /dev/uinput that is missing: the advice differs for each.
enum class UinputSupport {
  Registered,  // in the kernel already (loaded, or built in): only its node is missing
  Module,      // a module of this kernel that is not loaded
  None,        // neither: the kernel was built without uinput
};

// `root` stands for "/" ("" for the system's own, a folder in tests);
// `release` is the running kernel's (uname -r). The kernel lists its misc
// devices in sysfs, and its modules, built in or not, in /lib/modules.
UinputSupport FindUinputSupport(const std::string& root, const std::string& release);

// The line for a /dev/uinput that is missing, with what to do about it.
std::string UinputMissingProblem(UinputSupport support, const std::string& release);
