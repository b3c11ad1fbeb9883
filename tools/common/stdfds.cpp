#include "stdfds.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace stdfds {

bool OpenClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one, as those below it are open now;
    // the move is for a system that would hand out another.
    int null;
    do null = open("/dev/null", O_RDWR);
    while (null < 0 && errno == EINTR);
    if (null < 0) return false;
    if (null != fd) {
      const int moved = dup2(null, fd);
      close(null);
      if (moved != fd) return false;
    }
  }
  return true;
}

}  // namespace stdfds
