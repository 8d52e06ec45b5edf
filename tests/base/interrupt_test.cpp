#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "base/base.h"

namespace quirma::base {
namespace {

// A signal that comes inside a hold waits for the hold's end: a safe point
// inside does nothing, the first one after it ends the run as a failure
// does, which the last line says, and the process dies of the first signal
// that came.
TEST(InterruptsDeathTest, ASignalWaitsForTheHoldAndEndsTheRunAtTheNextSafePoint) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto interruptedInsideAHold = [] {
    catchInterrupts();
    {
      InterruptHold hold;
      ::raise(SIGTERM);
      ::raise(SIGINT);
      endRunIfInterrupted();
      writeStringToMessages("held\n");
    }
    endRunIfInterrupted();
    writeStringToMessages("not ended\n");
    std::exit(0);
  };
  EXPECT_EXIT(interruptedInsideAHold(), ::testing::KilledBySignal(SIGTERM),
              "^held\nInterrupted by SIGTERM; aborted.\n$");
}

volatile std::sig_atomic_t profilingTicks = 0;
void countProfilingTick(int) { profilingTicks = profilingTicks + 1; }

// A signal that has a handler before the run catches its signals (a
// profiling build's SIGPROF) keeps it: the signal comes to that handler,
// and no safe point ends the run for it.
TEST(InterruptsDeathTest, ASignalWithAHandlerAlreadyKeepsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto handledBefore = [] {
    struct sigaction own {};
    own.sa_handler = countProfilingTick;
    sigemptyset(&own.sa_mask);
    ::sigaction(SIGPROF, &own, nullptr);
    catchInterrupts();
    struct sigaction after {};
    ::sigaction(SIGPROF, nullptr, &after);
    ::raise(SIGPROF);
    endRunIfInterrupted();
    writeStringToMessages(after.sa_handler == countProfilingTick ? "kept" : "taken over");
    writeStringToMessages(profilingTicks == 1 ? ", 1 tick\n" : ", ticks lost\n");
    std::exit(0);
  };
  EXPECT_EXIT(handledBefore(), ::testing::ExitedWithCode(0), "^kept, 1 tick\n$");
}

}  // namespace
}  // namespace quirma::base
