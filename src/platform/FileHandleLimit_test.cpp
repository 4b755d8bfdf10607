/*
 * Exercises the raise of the open-file limit against a fake system and once against the real one.
 * The fake holds a pair of limits, accepts or refuses each change and records what was tried, so
 * tests can check the final soft limit and the number of attempts. The real run happens in a
 * forked child, which reports through its exit status.
 */
#include "platform/FileHandleLimit.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "support/LogCapture.h"

namespace nimbrel::platform {
namespace {

// A system that accepts soft limits up to `accepted` and records each attempt.
class FakeLimits final : public FileLimitCalls {
 public:
  FakeLimits(rlimit start, rlim_t accepted) : limits_(start), accepted_(accepted) {}

  bool get(rlimit& limits) noexcept override {
    // Zero is a failure too, one that leaves errno at 0; only a negative value makes the limits
    // readable.
    if (unreadable_errno >= 0) {
      errno = unreadable_errno;
      return false;
    }
    limits = limits_;
    return true;
  }
  bool set(const rlimit& limits) noexcept override {
    // Recorded before the check, so refused attempts count as well.
    attempts.push_back(limits.rlim_cur);
    if (limits.rlim_cur > accepted_ || limits.rlim_max != limits_.rlim_max) return false;
    limits_ = limits;
    return true;
  }
  rlim_t current() const { return limits_.rlim_cur; }

  int unreadable_errno = -1;
  std::vector<rlim_t> attempts;

 private:
  rlimit limits_;
  rlim_t accepted_;
};

struct RaiseCase {
  rlimit start;
  rlim_t accepted;
  rlim_t expected_current;
  std::optional<std::size_t> expected_attempts;  // when it matters
};

TEST(FileHandleLimit, RaisesTheSoftLimitAndKeepsTheOneFound) {
  // With no hard limit the first try from 1024 is 1024 + (1048576 - 1024) / 2 = 524800. A system
  // accepting 100000 refuses that, then 262912 and 131968, and takes 66496; the range closes at
  // 100000. One accepting 0 refuses every try, so 1024 stays.
  const RaiseCase cases[] = {
      // A finite hard limit: one attempt, whatever its outcome.
      {{1024, 4096}, 1u << 20, 4096, 1},
      {{1024, 4096}, 2048, 1024, 1},
      // Nothing to raise.
      {{4096, 4096}, 1u << 20, 4096, 0},
      // No hard limit: the largest accepted value below 2^20, by halving.
      {{1024, RLIM_INFINITY}, 524288, 524288, std::nullopt},
      {{1024, RLIM_INFINITY}, 100000, 100000, std::nullopt},
      {{1024, RLIM_INFINITY}, 1u << 30, (1u << 20) - 1, std::nullopt},
      {{1024, RLIM_INFINITY}, 0, 1024, std::nullopt},
  };
  for (const RaiseCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start.rlim_cur << ":" << c.start.rlim_max << " accepted " << c.accepted);
    FakeLimits system(c.start, c.accepted);
    const std::optional<FileLimits> found = raiseFileHandleLimit(system);
    EXPECT_EQ(found, (FileLimits{c.start.rlim_cur, c.start.rlim_max}));
    EXPECT_EQ(system.current(), c.expected_current);
    if (c.expected_attempts) {
      EXPECT_EQ(system.attempts.size(), *c.expected_attempts);
    }
  }
}

TEST(FileHandleLimit, UnreadableLimitsWarnAndAreAbsent) {
  nimbrel::testing::LogCapture captured;
  FakeLimits system({1024, 4096}, 4096);
  system.unreadable_errno = EPERM;
  EXPECT_EQ(raiseFileHandleLimit(system), std::nullopt);
  EXPECT_TRUE(system.attempts.empty());
  EXPECT_EQ(captured.lines(),
            std::vector<std::string>{"warning(os): failed to query file handle limit, may limit max windows"});

  // A failure that names no error counts as a reading.
  system.unreadable_errno = 0;
  // The limits stay zeroed in this case, and 0 is not below 0, so the call returns them without
  // trying to raise anything.
  EXPECT_NE(raiseFileHandleLimit(system), std::nullopt);
}

// The system's own limit, in a child process started with 1024:4096 as
// prlimit would start it.
TEST(FileHandleLimit, TheProcessSoftLimitReachesTheHardOne) {
  rlimit own{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &own), 0);
  if (own.rlim_max < 4096) GTEST_SKIP() << "the hard limit here is below 4096";
  // A lowered hard limit cannot be raised again without privilege, so it is changed in a child and
  // the test process keeps its own.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit start{.rlim_cur = 1024, .rlim_max = 4096};
    if (setrlimit(RLIMIT_NOFILE, &start) != 0) _exit(2);
    const std::optional<FileLimits> found = raiseFileHandleLimit();
    rlimit now{};
    getrlimit(RLIMIT_NOFILE, &now);
    // _exit skips the exit handlers and the flushing of buffers copied from the parent.
    _exit(found == FileLimits{1024, 4096} && now.rlim_cur == 4096 && now.rlim_max == 4096 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace nimbrel::platform
