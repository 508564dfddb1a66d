// Test entry: the engine log stays quiet unless BRX_LOG=1.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* echo = std::getenv("BRX_LOG");
  Log::SetEcho(echo && *echo == '1');
  return RUN_ALL_TESTS();
}
