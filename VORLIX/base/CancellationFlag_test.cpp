#include "base/CancellationFlag.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

// Eight readers spin until they see the flag that a ninth thread sets; each
// must see it turn from false to true and never back.
TEST(CancellationFlag, ReadersOnOtherThreadsSeeItSetOnceAndForGood) {
  CancellationFlag flag;
  EXPECT_FALSE(flag.isCancelled());
  std::atomic<int> started{0};
  std::atomic<int> saw_reset{0};
  std::vector<std::jthread> readers;
  for (int i = 0; i < 8; ++i) {
    readers.emplace_back([&] {
      ++started;
      while (!flag.isCancelled()) std::this_thread::yield();
      for (int check = 0; check < 1000; ++check) {
        if (!flag.isCancelled()) ++saw_reset;
      }
    });
  }
  std::jthread setter([&] {
    while (started.load() < 8) std::this_thread::yield();
    flag.cancel();
    flag.cancel();
  });
  setter.join();
  readers.clear();
  EXPECT_TRUE(flag.isCancelled());
  EXPECT_EQ(saw_reset.load(), 0);
}

}  // namespace
}  // namespace vorlix
