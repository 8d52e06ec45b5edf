// GoogleTest entry point for every test binary: the collector is started
// exactly as the program starts it, so collector behaviour under test is the
// behaviour of a real run; and each test starts as a run does, with nothing
// of an earlier test's run state (`forgetRunState`), whatever ran before it
// in this process, in whichever order.
#include <gtest/gtest.h>

#include "base/base.h"

namespace {

class ForgetsRunState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { quirma::base::forgetRunState(); }
};

}  // namespace

int main(int argc, char** argv) {
  quirma::base::startCollector();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetsRunState);
  return RUN_ALL_TESTS();
}
