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

}  // namespace
}  // namespace quirma::base
