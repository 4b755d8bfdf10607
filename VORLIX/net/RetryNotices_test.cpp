/*
 * Runs small tasks with and without a bound sink and checks which list each notice lands in.
 */
#include "net/RetryNotices.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/testing/BlockingWait.h"
#include "base/testing/ManualMainQueue.h"

namespace vorlix::StreamingHTTP {
namespace {

// Gives the notice from inside the coroutine, so the sink is looked up while the task runs, not
// where it was created.
Task<void> requestThatWaits(std::string text) {
  giveNotice(text);
  co_return;
}

TEST(RetryNotices, ReachOnlyTheSinkOfTheirOwnTask) {
  testing::ManualMainQueue queue;
  std::vector<std::string> first;
  std::vector<std::string> second;
  const RetryNoticeSink firstSink{[&](const std::string& text) { first.push_back(text); }};
  const RetryNoticeSink secondSink{[&](const std::string& text) { second.push_back(text); }};
  testing::blockingWait(noticeSink.withValue(firstSink, requestThatWaits("one")), queue);
  testing::blockingWait(noticeSink.withValue(secondSink, requestThatWaits("two")), queue);
  // Neither earlier binding may linger once its task is done, so this text reaches no list.
  testing::blockingWait(requestThatWaits("dropped"), queue);
  giveNotice("outside any task");
  EXPECT_EQ(first, std::vector<std::string>{"one"});
  EXPECT_EQ(second, std::vector<std::string>{"two"});
}

}  // namespace
}  // namespace vorlix::StreamingHTTP
