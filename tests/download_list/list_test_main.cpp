/*
 * Test entry point: calls ClearProxyEnvironment before Google Test initialises and runs the
 * registered tests.
 */
#include <gtest/gtest.h>

#include "loopback_server.h"

int main(int argc, char** argv) {
  tunelark::testing::ClearProxyEnvironment();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
