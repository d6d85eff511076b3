#include "device_read_problem.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>

#include "unique_fd.h"

namespace {

bool IsGone(int error) { return error == ENOENT || error == ENODEV || error == ENXIO; }

}  // namespace

std::optional<std::string> DeviceReadProblem(const std::string& path) {
  // Asked of the node itself once more: the open that failed keeps no
  // reason, and an event device answers its version to anyone who may read
  // it.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  int version = 0;
  if (fd.Valid() && ::ioctl(fd.Get(), EVIOCGVERSION, &version) == 0) return std::nullopt;
  if (IsGone(errno)) return std::nullopt;
  return std::string(std::strerror(errno));
}
