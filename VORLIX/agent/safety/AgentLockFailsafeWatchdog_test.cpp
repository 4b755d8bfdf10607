#include "agent/safety/AgentLockFailsafeWatchdog.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include "base/FileDescriptor.h"

namespace vorlix {
namespace {

// What the watchdog reads from a pipe its parent filled and closed.
std::string wordThroughPipe(const std::string& written) {
  int ends[2];
  EXPECT_EQ(::pipe(ends), 0);
  FileDescriptor reading(ends[0]);
  // A writer of its own: more than a pipe holds must not stall the test.
  std::thread writer([&written, fd = ends[1]] {
    writeAll(fd, written);
    ::close(fd);
  });
  std::string word = AgentLockFailsafeWatchdog::readParentWord(reading.get());
  writer.join();
  return word;
}

TEST(AgentLockFailsafeWatchdog, KeepsTheTrimmedRepairedTailOfItsInput) {
  const struct {
    std::string written;
    std::string word;
  } cases[] = {
      {"disarmed", "disarmed"},
      {"x\ndisarmed\n", "x\ndisarmed"},
      {" \t disarmed \r\n", "disarmed"},
      {"", ""},
      // Only the last 256 bytes count, however long the input.
      {std::string(100000, 'a') + "disarmed", std::string(248, 'a') + "disarmed"},
      {"armed" + std::string(251, ' ') + "disarmed", "disarmed"},
      // A character cut by the 256-byte window is repaired, not dropped.
      {"\xc3\xa9" + std::string(255, 'b'), "\xef\xbf\xbd" + std::string(255, 'b')},
      {"\xff"
       "disarmed",
       "\xef\xbf\xbd"
       "disarmed"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(wordThroughPipe(row.written), row.word) << row.written.size() << " bytes";
  }
}

}  // namespace
}  // namespace vorlix
