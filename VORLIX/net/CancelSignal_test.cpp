/*
 * Checks that a signal runs its handlers once across copies and that raising it ends a wait early.
 */
#include "net/CancelSignal.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vorlix {
namespace {

TEST(CancelSignalTest, HandlersRunOnceWhenRaisedAndAtOnceAfter) {
  const CancelSignal signal;
  std::vector<int> ran;
  signal.onCancel([&] { ran.push_back(1); });
  EXPECT_FALSE(signal.isCancelled());
  const CancelSignal copy = signal;
  copy.cancel();
  // The signal is raised already through the copy, so handler 1 must not run again.
  signal.cancel();
  EXPECT_TRUE(signal.isCancelled());
  signal.onCancel([&] { ran.push_back(2); });
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(CancelSignalTest, AWaitEndsWhenRaised) {
  const CancelSignal signal;
  // Zero seconds run out at once, and an unraised signal gives true.
  EXPECT_TRUE(signal.waitFor(0));
  std::thread raiser([&] { signal.cancel(); });
  // Would last an hour unless raised.
  EXPECT_FALSE(signal.waitFor(3600));
  raiser.join();
}

}  // namespace
}  // namespace vorlix
