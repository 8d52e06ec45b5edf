// A pipe written piece by piece, so that its reader meets a pipe that holds
// less than it asked for, or nothing yet.
#pragma once

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

namespace quirma::testing {

// Writes each piece to the pipe's write end only once the reader has taken
// all that came before it, and a moment later, so that the reader finds the
// pipe empty between two pieces; then closes the pipe. A reader that has gone
// ends the writing.
inline void writeInPieces(int fd, const std::vector<std::string>& pieces) {
  std::signal(SIGPIPE, SIG_IGN);
  bool first = true;
  for (const std::string& piece : pieces) {
    pollfd end{fd, 0, 0};
    int pending = 0;
    while (!first && ::ioctl(fd, FIONREAD, &pending) == 0 && pending > 0) {
      if (::poll(&end, 1, 1) > 0 && (end.revents & POLLERR) != 0) break;
    }
    if (!first) ::poll(nullptr, 0, 50);
    first = false;
    if (::write(fd, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) break;
  }
  ::close(fd);
}

}  // namespace quirma::testing
