/*
 * Checks that isMainThread tells the test's own thread from a spawned one, and that
 * assertMainThread logs its caller's name before the process dies.
 */
#include "base/MainThread.h"

#include <thread>

#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"

namespace vorlix {
namespace {

TEST(MainThread, TheTestMainAdoptedItsThread) {
  EXPECT_TRUE(isMainThread());
  bool elsewhere = true;
  std::thread([&] { elsewhere = isMainThread(); }).join();
  EXPECT_FALSE(elsewhere);
}

TEST(MainThreadDeathTest, AssertingOffTheMainThreadLogsAndAborts) {
  // The threadsafe style runs the statement in a freshly started process, not a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        testing::StandardErrorSink::install();
        std::thread([] { assertMainThread("Defaults::set"); }).join();
      },
      "fault \\(main-thread\\): not on the main thread: Defaults::set");
}

}  // namespace
}  // namespace vorlix
