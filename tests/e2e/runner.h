// Runs a built program as a child process with a chosen argv[0], working
// directory, environment and standard input, and returns its exit status and
// everything it wrote.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quirma::testing {

struct Invocation {
  std::string program;            // the file executed
  std::string argv0 = "quirma";   // what the program sees as its name
  std::vector<std::string> args;  // argv[1..]
  std::string directory;          // working directory
  std::vector<std::string> environment = {"PATH="};
  std::string input;              // standard input
  std::string stdinPath;          // when set, standard input comes from this path instead
  // When set, standard input is a pipe written piece by piece instead
  // (tests/support/pipes.h), and non-blocking when asked.
  std::vector<std::string> inputPieces;
  bool nonBlockingInput = false;
  // A signal sent to the program once it has taken every piece and waits
  // for more, the pipe still open, as a user's kill; the pipe is closed
  // once the program has ended, or after 10 s. 0: none.
  int signalWhileWaiting = 0;
  // Signals ignored as the program starts, as nohup ignores SIGHUP.
  std::vector<int> ignoredSignals;
  // When set, called each time the program is seen stopped (SIGTSTP and the
  // like), which is then continued (SIGCONT); the program runs in a process
  // group of its own, since the system discards a stop signal sent to a
  // process whose group is orphaned, as the test's own may be. A program
  // that has not ended within 60 s is then killed (SIGKILL).
  std::function<void()> whenStopped;
  std::string stdoutPath;         // when set, standard output goes to this file
  long fileSizeLimit = -1;        // bytes; -1: no limit
  long openFilesLimit = -1;       // descriptors the program may have open; -1: as inherited
  int userId = -1;                // when set, the program runs as this user and group id
  // A descriptor of the test's that the program inherits at its number, as a
  // file another process holds open (QUIRMA_CLOSE_AT in
  // tests/e2e/failcalls.cpp closes it at a chosen call); the test's process
  // closes its own copy once the program is started, so that the program's
  // close is the last. -1: none.
  int handedOver = -1;
};

struct Result {
  int status = -1;  // exit status; -1 when the program did not exit normally
  int signal = 0;   // the signal that ended the program; 0 when it exited
  std::string out;
  std::string err;
};

Result runProgram(const Invocation& invocation);

}  // namespace quirma::testing
