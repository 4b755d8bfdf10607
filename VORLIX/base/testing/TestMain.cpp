/*
 * Adopts the main thread first, then runs the GoogleTest tests.
 */
#include <gtest/gtest.h>

#include "base/MainThread.h"

int main(int argc, char** argv) {
  vorlix::MainThread::adopt();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
