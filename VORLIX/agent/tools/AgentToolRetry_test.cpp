#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/testing/ToolRunFixture.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using Result = AgentToolRunner::Result;

Result ok(std::string text) { return AgentToolRunner::textResult(std::move(text)); }
Result failure(std::string text) { return AgentToolRunner::errorResult(std::move(text)); }

struct RetryCase {
  std::string_view label;
  AgentToolName tool;
  bool requiresApproval;
  std::vector<Result> results;
  Result expected;
  std::size_t runs;
  std::chrono::milliseconds waited;
};

TEST(AgentToolRetry, RepeatsOnlyTransientFailuresOfToolsThatChangeNothing) {
  const std::vector<RetryCase> cases = {
      {"marker in any case, then success", AgentToolName::readFile, false,
       {failure("Connection REFUSED by 10.0.0.2"), ok("contents")},
       ok("contents\n[retried: succeeded on attempt 2]"), 2, 400ms},
      {"three failures come back unchanged", AgentToolName::readFile, false,
       {failure("HTTP 503 (1)"), failure("http 503 (2)"), failure("http 503 (3)")}, failure("http 503 (3)"), 3,
       1600ms},
      {"success on the third attempt", AgentToolName::grep, false,
       {failure("ETIMEDOUT"), failure("Too many requests"), ok("hits")}, ok("hits\n[retried: succeeded on attempt 3]"),
       3, 1600ms},
      {"a later failure without a marker ends the repeats", AgentToolName::readFile, false,
       {failure("connection reset"), failure("No such file: a.txt"), ok("never")}, failure("No such file: a.txt"), 2,
       400ms},
      {"an entry that needs approval", AgentToolName::readFile, true, {failure("http 503"), ok("never")},
       failure("http 503"), 1, 0ms},
      {"a tool that must not repeat", AgentToolName::chatPost, false, {failure("Rate limit reached"), ok("never")},
       failure("Rate limit reached"), 1, 0ms},
      {"a tool that waits", AgentToolName::watchTerminal, false, {failure("http 503"), ok("never")},
       failure("http 503"), 1, 0ms},
      {"no marker", AgentToolName::readFile, false, {failure("No such file: a.txt"), ok("never")},
       failure("No such file: a.txt"), 1, 0ms},
  };
  for (const RetryCase& retry : cases) {
    SCOPED_TRACE(retry.label);
    testing::ToolRunFixture fixture;
    const testing::ScriptedToolEntries::Script& script =
        fixture.entries.set(retry.tool, retry.requiresApproval, retry.results);
    const auto started = fixture.queue.now();
    const std::string name(wireName(retry.tool));
    EXPECT_EQ(fixture.execute(name, "{}"), retry.expected);
    EXPECT_EQ(script.runs.size(), retry.runs);
    EXPECT_EQ(fixture.queue.now() - started, retry.waited);
    ASSERT_EQ(fixture.audit.entries.size(), 1u);
    EXPECT_EQ(fixture.audit.entries[0].status,
              retry.expected.isError ? AgentRecordStatus::error : AgentRecordStatus::success);
  }
}

TEST(AgentToolRetry, MarkersAreSubstringsOfTheLowercasedText) {
  EXPECT_TRUE(AgentToolRunner::isTransientFailure("Request Timed Out after 30s"));
  EXPECT_TRUE(AgentToolRunner::isTransientFailure("NSURLErrorDomain error -1004"));
  EXPECT_TRUE(AgentToolRunner::isTransientFailure("api error 429: slow down"));
  EXPECT_FALSE(AgentToolRunner::isTransientFailure("api error 401"));
  EXPECT_FALSE(AgentToolRunner::isTransientFailure("http 500"));
  EXPECT_FALSE(AgentToolRunner::isTransientFailure(""));
}

TEST(AgentToolRetry, CancellingDuringAWaitKeepsTheFailureAndAuditsTheCallAsCanceled) {
  testing::ToolRunFixture fixture;
  const testing::ScriptedToolEntries::Script& script =
      fixture.entries.set(AgentToolName::readFile, false, {failure("connection refused"), ok("never")});
  const TaskContext context(fixture.queue);
  TaskHandle<Result> handle = spawn(AgentToolRunner::execute("read_file", "{}", {}), context);
  fixture.queue.runUntilIdle();
  ASSERT_EQ(script.runs.size(), 1u);
  const auto started = fixture.queue.now();
  handle.cancel();
  testing::runUntil(fixture.queue, [&handle] { return handle.isDone(); });
  EXPECT_EQ(handle.result(), failure("connection refused"));
  EXPECT_EQ(script.runs.size(), 1u);
  EXPECT_EQ(fixture.queue.now(), started);
  ASSERT_EQ(fixture.audit.entries.size(), 1u);
  EXPECT_EQ(fixture.audit.entries[0].status, AgentRecordStatus::canceled);
}

}  // namespace
}  // namespace vorlix
