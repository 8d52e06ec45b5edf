#include "tests/e2e/runner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include "tests/support/pipes.h"
#include "tests/support/test_files.h"

namespace quirma::testing {

namespace {

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

void redirect(const std::string& path, int flags, int target) {
  int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0 || ::dup2(fd, target) < 0) ::_exit(126);
  ::close(fd);
}

[[noreturn]] void runChild(const Invocation& call, const TempDir& io, int inputPipe) {
  if (!call.directory.empty() && ::chdir(call.directory.c_str()) != 0) ::_exit(126);
  if (inputPipe >= 0) {
    if (::dup2(inputPipe, 0) < 0) ::_exit(126);
  } else {
    redirect(call.stdinPath.empty() ? io / "in" : call.stdinPath, O_RDONLY, 0);
  }
  std::string out = call.stdoutPath.empty() ? io / "out" : call.stdoutPath;
  redirect(out, O_WRONLY | O_CREAT | O_TRUNC, 1);
  redirect(io / "err", O_WRONLY | O_CREAT | O_TRUNC, 2);
  if (call.fileSizeLimit >= 0) {
    rlimit limit{static_cast<rlim_t>(call.fileSizeLimit), static_cast<rlim_t>(call.fileSizeLimit)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (call.openFilesLimit >= 0) {
    auto most = static_cast<rlim_t>(call.openFilesLimit);
    rlimit limit{most, most};
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  // A signal that dumps core (SIGQUIT) leaves no core file in the test's
  // directory.
  rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  // Every signal has its default action and none is blocked, as a shell
  // starts a command, but those the test ignores, whatever the test's own
  // process ignores or blocks (a run in the background of a shell without
  // job control ignores SIGINT and SIGQUIT).
  for (int signal = 1; signal < NSIG; ++signal) std::signal(signal, SIG_DFL);
  for (int signal : call.ignoredSignals) std::signal(signal, SIG_IGN);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  if (call.whenStopped && ::setpgid(0, 0) != 0) ::_exit(126);
  if (call.handedOver >= 0 && ::fcntl(call.handedOver, F_SETFD, 0) != 0) ::_exit(126);
  if (call.userId >= 0) {
    auto id = static_cast<uid_t>(call.userId);
    if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0) ::_exit(126);
  }
  std::vector<std::string> argv{call.argv0};
  argv.insert(argv.end(), call.args.begin(), call.args.end());
  std::vector<std::string> env = call.environment;
  ::execve(call.program.c_str(), pointers(argv).data(), pointers(env).data());
  ::_exit(127);
}

// Sends the call's `signalWhileWaiting` to the program `child` once it has
// taken everything written to the pipe `fd`, and a moment later, while it
// waits for more; true, with *status, where it ended within 10 s. Where the
// call watches stops, one seen is handed to `whenStopped` and the program
// continued: false.
bool signalWhileWaiting(pid_t child, int fd, const Invocation& call, int* status) {
  awaitTaken(fd);
  ::poll(nullptr, 0, 100);
  ::kill(child, call.signalWhileWaiting);
  int options = call.whenStopped ? WNOHANG | WUNTRACED : WNOHANG;
  for (int waited = 0; waited < 10000; waited += 10) {
    if (::waitpid(child, status, options) == child) {
      if (!WIFSTOPPED(*status)) return true;
      call.whenStopped();
      ::kill(child, SIGCONT);
      return false;
    }
    ::poll(nullptr, 0, 10);
  }
  return false;
}

// Waits for the program `child` to end, handing each stop seen to
// `whenStopped` and continuing it; kills it where it has not ended within
// 60 s, so that one that stops again and again or hangs cannot hang the
// tests.
void awaitWatchingStops(pid_t child, const std::function<void()>& whenStopped, int* status) {
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    pid_t seen = ::waitpid(child, status, WNOHANG | WUNTRACED);
    if (seen == child && WIFSTOPPED(*status)) {
      whenStopped();
      ::kill(child, SIGCONT);
      continue;
    }
    if (seen != 0) return;
    if (std::chrono::steady_clock::now() > limit) {
      ::kill(child, SIGKILL);
      ::waitpid(child, status, 0);
      return;
    }
    ::poll(nullptr, 0, 1);
  }
}

}  // namespace

Result runProgram(const Invocation& call) {
  TempDir io;
  writeFile(io / "in", call.input);
  int pipeEnds[2] = {-1, -1};
  if (!call.inputPieces.empty()) {
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return Result{};
    if (call.nonBlockingInput) ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
  }
  pid_t child = ::fork();
  if (child == 0) runChild(call, io, pipeEnds[0]);
  if (call.handedOver >= 0) ::close(call.handedOver);
  int status = 0;
  bool ended = false;
  if (pipeEnds[0] >= 0) {
    ::close(pipeEnds[0]);
    writePieces(pipeEnds[1], call.inputPieces);
    if (call.signalWhileWaiting != 0) {
      ended = signalWhileWaiting(child, pipeEnds[1], call, &status);
    }
    ::close(pipeEnds[1]);
  }
  if (!ended && call.whenStopped) {
    awaitWatchingStops(child, call.whenStopped, &status);
  } else if (!ended) {
    ::waitpid(child, &status, 0);
  }
  Result result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  if (call.stdoutPath.empty()) result.out = readFile(io / "out");
  result.err = readFile(io / "err");
  return result;
}

}  // namespace quirma::testing
