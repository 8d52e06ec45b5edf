// Interrupts: the signals a user sends to end a run (Ctrl-C, kill, a
// terminal that went away). The handler only notes the first that came;
// the run ends at its next safe point (`endRunIfInterrupted`), between two
// groups of the run's steps, as a failure ends it
// (`exitProgram`), and then dies of that signal, so that whoever started
// it sees how it ended. A signal never cuts a group of steps that leaves a
// name without its file, or a hidden name of the run's that nothing would
// say (`InterruptHold`).
#include "base/base.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace quirma::base {

volatile std::sig_atomic_t interruptingSignal = 0;

namespace {

// The signals whose default action ends the process and that nothing else
// in it uses. Not SIGPIPE and SIGXFSZ, which the run ignores so that they
// come back as write errors; not the collector's SIGPWR and SIGXCPU, with
// which it stops and restarts threads (and should it be built to use
// others, not those: `isCollectorSignal`); not the signals of a fault of the
// program's own (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP,
// SIGSYS), after which nothing it does is to be trusted.
constexpr int kInterruptingSignals[] = {
    SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
    SIGPROF, SIGIO,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Used by the thread that runs the program's body alone (and by the main
// thread once that thread ended): how many holds are open, and whether the
// run is ending already.
int holds = 0;
bool ending = false;

// The first signal counts; nothing else is safe here.
void noteInterrupt(int signal) {
  if (interruptingSignal == 0) interruptingSignal = signal;
}

sigset_t interruptingSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kInterruptingSignals) sigaddset(&set, signal);
  return set;
}

bool mayEndNow() { return holds == 0 && !ending; }

}  // namespace

void catchInterrupts() {
  struct sigaction action {};
  action.sa_handler = noteInterrupt;
  // A read or write under way goes on: only waits that ask for it
  // (`awaitReadable`) are cut short.
  action.sa_flags = SA_RESTART;
  action.sa_mask = interruptingSet();
  for (int signal : kInterruptingSignals) {
    // One ignored as the run started (nohup, or `&` where a shell has no
    // job control) stays ignored.
    struct sigaction before {};
    if (isCollectorSignal(signal) || ::sigaction(signal, nullptr, &before) != 0 ||
        before.sa_handler == SIG_IGN) {
      continue;
    }
    ::sigaction(signal, &action, nullptr);
  }
}

sigset_t blockInterrupts() {
  sigset_t set = interruptingSet();
  sigset_t held;
  ::pthread_sigmask(SIG_BLOCK, &set, &held);
  return held;
}

void restoreHeldSignals(const sigset_t& held) { ::pthread_sigmask(SIG_SETMASK, &held, nullptr); }

void endInterruptedRun() {
  if (!mayEndNow()) return;
  exitProgram(1);
}

InterruptHold::InterruptHold() { ++holds; }
InterruptHold::~InterruptHold() { --holds; }

void beginEnding() {
  ending = true;
  // The run ends for a signal: others are held until the process dies.
  if (interruptingSignal != 0) blockInterrupts();
}

void dieIfInterrupted() {
  // From here a signal is held, whether or not one came before.
  blockInterrupts();
  int signal = interruptingSignal;
  if (signal == 0) return;
  writeStringToMessages("Interrupted by SIG");
  writeStringToMessages(::sigabbrev_np(signal));
  writeStringToMessages("; aborted.\n");
  std::fflush(standardOutput());
  std::fflush(messageStream());
  // Its default action, at once: the process ends as that signal ends it
  // (a shell shows 128 + its number; SIGQUIT dumps core where that is let).
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

bool awaitReadable(int descriptor) {
  pollfd wanted{descriptor, POLLIN, 0};
  sigset_t interrupts = interruptingSet();
  for (;;) {
    // The flag is read with the signals held, and the wait lets them in as
    // it starts, so that one that comes just before the wait cuts it short
    // all the same.
    sigset_t open;
    ::pthread_sigmask(SIG_BLOCK, &interrupts, &open);
    bool interrupted = interruptingSignal != 0 && mayEndNow();
    int ready = interrupted ? 0 : ::ppoll(&wanted, 1, nullptr, &open);
    int failure = errno;
    ::pthread_sigmask(SIG_SETMASK, &open, nullptr);
    if (interrupted) endInterruptedRun();
    if (ready >= 0) return true;
    if (failure != EINTR) {
      errno = failure;
      return false;
    }
  }
}

}  // namespace quirma::base
