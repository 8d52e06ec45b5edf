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

// Waits until the reader has taken everything written to the pipe's write
// end `fd`, or has gone.
inline void awaitTaken(int fd) {
  pollfd end{fd, 0, 0};
  int pending = 0;
  while (::ioctl(fd, FIONREAD, &pending) == 0 && pending > 0) {
    if (::poll(&end, 1, 1) > 0 && (end.revents & POLLERR) != 0) break;
  }
}

// Writes each piece to the pipe's write end only once the reader has taken
// all that came before it, and a moment later, so that the reader finds the
// pipe empty between two pieces. A reader that has gone ends the writing.
// The pipe stays open.
inline void writePieces(int fd, const std::vector<std::string>& pieces) {
  std::signal(SIGPIPE, SIG_IGN);
  bool first = true;
  for (const std::string& piece : pieces) {
    if (!first) {
      awaitTaken(fd);
      ::poll(nullptr, 0, 50);
    }
    first = false;
    if (::write(fd, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) break;
  }
}

// The same, then the pipe is closed.
inline void writeInPieces(int fd, const std::vector<std::string>& pieces) {
  writePieces(fd, pieces);
  ::close(fd);
}

}  // namespace quirma::testing
