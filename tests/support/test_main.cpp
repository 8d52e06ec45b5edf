// GoogleTest entry point for every test binary: the collector is started
// exactly as the program starts it, so collector behaviour under test is the
// behaviour of a real run.
#include <gtest/gtest.h>

#include "base/base.h"

int main(int argc, char** argv) {
  quirma::base::startCollector();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
