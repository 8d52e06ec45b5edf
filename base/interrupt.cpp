// Interrupts: the signals a user sends to end a run (Ctrl-C, kill, a
// terminal that went away). The handler only notes the first that came;
// the run ends at its next safe point (`endRunIfInterrupted`), between two
// groups of the run's steps, as a failure ends it
// (`exitProgram`), and then dies of that signal, so that whoever started
// it sees how it ended. A signal never cuts a group of steps that leaves a
// name without its file, or a hidden name of the run's that nothing would
// say (`InterruptHold`). A stop (Ctrl-Z) waits for the end of such a group
// the same way, then stops the process as it would have at once.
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

// The signals whose default action stops the process: Ctrl-Z, and a
// read or write at the terminal by a job in its background. They keep that
// action; a hold blocks them, so that one that comes meanwhile stays
// pending until the hold ends and stops the process there.
constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Used by the thread that runs the program's body alone (and by the main
// thread once that thread ended): how many holds are open, the stop
// signals the outermost one blocked, and whether the run is ending already.
int holds = 0;
sigset_t stopsHeld;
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

sigset_t stopSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kStopSignals) sigaddset(&set, signal);
  return set;
}

// Holds the interrupting signals in the calling thread.
void holdInterrupts() {
  sigset_t set = interruptingSet();
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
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
    // Only a signal left to its default action is taken over: one ignored
    // as the run started (nohup, or `&` where a shell has no job control)
    // stays ignored, and one that has a handler already (a profiling
    // build's SIGPROF) keeps it.
    struct sigaction before {};
    if (isCollectorSignal(signal) || ::sigaction(signal, nullptr, &before) != 0 ||
        (before.sa_flags & SA_SIGINFO) != 0 || before.sa_handler != SIG_DFL) {
      continue;
    }
    ::sigaction(signal, &action, nullptr);
  }
}

sigset_t blockInterrupts() {
  sigset_t set = interruptingSet();
  for (int signal : kStopSignals) sigaddset(&set, signal);
  sigset_t held;
  ::pthread_sigmask(SIG_BLOCK, &set, &held);
  return held;
}

void restoreHeldSignals(const sigset_t& held) { ::pthread_sigmask(SIG_SETMASK, &held, nullptr); }

void endInterruptedRun() {
  if (!mayEndNow()) return;
  exitProgram(1);
}

InterruptHold::InterruptHold() {
  if (holds++ > 0) return;
  // A stop signal that was blocked already stays blocked at the end.
  sigset_t stops = stopSet();
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &stops, &before);
  sigemptyset(&stopsHeld);
  for (int signal : kStopSignals) {
    if (!sigismember(&before, signal)) sigaddset(&stopsHeld, signal);
  }
}

InterruptHold::~InterruptHold() {
  // A stop that came meanwhile is taken as the signals are let in again:
  // the process stops here, and goes on from here when continued.
  if (--holds == 0) ::pthread_sigmask(SIG_UNBLOCK, &stopsHeld, nullptr);
}

void beginEnding() {
  ending = true;
  // The run ends for a signal: others are held until the process dies.
  if (interruptingSignal != 0) holdInterrupts();
}

void dieIfInterrupted() {
  // From here a signal is held, whether or not one came before.
  holdInterrupts();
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
