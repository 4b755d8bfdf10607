/*
 * Checks the written byte counts in both styles and both unit sets, under an American locale and
 * then a German one. The fixture sets the locale through environment variables, so the results do
 * not depend on the machine's own settings.
 */
#include "base/ByteCount.h"

#include <gtest/gtest.h>

#include "base/testing/ScopedVariables.h"

namespace vorlix {
namespace {

struct ByteCountTest : ::testing::Test {
  // In POSIX, LC_ALL and then LC_NUMERIC outrank LANG, so both are left without a value for LANG
  // to decide.
  testing::ScopedVariables locale{{{"LC_ALL", std::nullopt}, {"LC_NUMERIC", std::nullopt}, {"LANG", "en_US.UTF-8"}}};
};

TEST_F(ByteCountTest, FilesCountDecimalUnitsAndMemoryBinaryOnes) {
  struct Case {
    std::int64_t bytes;
    std::string_view file, file_kb_mb, memory, memory_kb_mb;
  };
  // The rows sit at the edges of the units. Where bytes are not allowed, 1 and 999 are raised to
  // "1 KB". As memory, 999,999 is 976.56 KB and stays "977 KB".
  const Case cases[] = {
      {0, "Zero KB", "Zero KB", "Zero KB", "Zero KB"},
      {1, "1 byte", "1 KB", "1 byte", "1 KB"},
      {999, "999 bytes", "1 KB", "999 bytes", "1 KB"},
      {1'000, "1 KB", "1 KB", "1,000 bytes", "1 KB"},
      {1'023, "1 KB", "1 KB", "1,023 bytes", "1 KB"},
      {1'024, "1 KB", "1 KB", "1 KB", "1 KB"},
      {1'500'000, "1.5 MB", "1.5 MB", "1.4 MB", "1.4 MB"},
      {1'234'567'890, "1.23 GB", "1,234.6 MB", "1.15 GB", "1,177.4 MB"},
      {999'999, "1.0 MB", "1.0 MB", "977 KB", "977 KB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatByteCount(c.bytes, ByteCountStyle::file), c.file) << c.bytes;
    EXPECT_EQ(formatByteCount(c.bytes, ByteCountStyle::file, ByteCountUnits::kilobytesAndMegabytes), c.file_kb_mb)
        << c.bytes;
    EXPECT_EQ(formatByteCount(c.bytes, ByteCountStyle::memory), c.memory) << c.bytes;
    EXPECT_EQ(formatByteCount(c.bytes, ByteCountStyle::memory, ByteCountUnits::kilobytesAndMegabytes), c.memory_kb_mb)
        << c.bytes;
  }
}

TEST_F(ByteCountTest, NumbersFollowTheUsersLocale) {
  const testing::ScopedVariables german({{"LANG", std::string("de_DE.UTF-8")}});
  EXPECT_EQ(formatByteCount(1'234'567'890, ByteCountStyle::file), "1,23 GB");
  EXPECT_EQ(formatByteCount(1'234'567'890, ByteCountStyle::file, ByteCountUnits::kilobytesAndMegabytes), "1.234,6 MB");
}

}  // namespace
}  // namespace vorlix
