#include "fd_line_sink.h"

#include <sys/uio.h>

void FdLineSink::WriteLine(std::string_view line) {
  char end = '\n';
  iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {&end, 1}};
  // Nobody may be reading any more (a closed pipe); the program goes on.
  (void)::writev(fd_, parts, 2);
}
