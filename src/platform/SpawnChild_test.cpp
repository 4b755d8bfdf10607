#include "platform/SpawnChild.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nimbrel::platform {
namespace {

TEST(SpawnChild, GivesTheChildItsInputAndWaitsForItsStatus) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe2(pipe_ends, O_CLOEXEC), 0);
  char sh[] = "sh";
  char flag[] = "-c";
  char script[] = "read status; exit $status";
  char* const arguments[] = {sh, flag, script, nullptr};
  const Result<pid_t> child = spawnChild(arguments, pipe_ends[0]);
  ::close(pipe_ends[0]);
  ASSERT_TRUE(child);
  ASSERT_EQ(::write(pipe_ends[1], "7\n", 2), 2);
  ::close(pipe_ends[1]);
  const Result<int> status = waitChild(*child);
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 7);
  EXPECT_FALSE(waitChild(*child));
}

TEST(SpawnChild, AMissingProgramIsNotFound) {
  char name[] = "nimbrel-no-such-program";
  char* const arguments[] = {name, nullptr};
  const Result<pid_t> child = spawnChild(arguments, std::nullopt);
  ASSERT_FALSE(child);
  EXPECT_EQ(child.error(), Error::FileNotFound);
}

}  // namespace
}  // namespace nimbrel::platform
