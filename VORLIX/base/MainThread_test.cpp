#include "base/MainThread.h"

#include <cstdio>
#include <thread>

#include <gtest/gtest.h>

#include "base/Logger.h"

namespace vorlix {
namespace {

// Writes every message to standard error, where a death test looks for it.
class StandardErrorSink final : public LogSink {
 public:
  void write(LogLevel level, std::string_view category, std::string_view message) noexcept override {
    std::fprintf(stderr, "%s\n", formatLogLine(level, category, message).c_str());
  }
};

TEST(MainThread, TheTestMainAdoptedItsThread) {
  EXPECT_TRUE(isMainThread());
  bool elsewhere = true;
  std::thread([&] { elsewhere = isMainThread(); }).join();
  EXPECT_FALSE(elsewhere);
}

TEST(MainThreadDeathTest, AssertingOffTheMainThreadLogsAndAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        static StandardErrorSink sink;
        setLogSink(sink);
        std::thread([] { assertMainThread("Defaults::set"); }).join();
      },
      "fault \\(main-thread\\): not on the main thread: Defaults::set");
}

}  // namespace
}  // namespace vorlix
