#include <gtest/gtest.h>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Keep test output readable; tests read the log through its in-memory sink.
  if (!std::getenv("ORBITONE_TEST_LOG")) orbitone::DevLog::instance().setEchoToStderr(false);
  return RUN_ALL_TESTS();
}
