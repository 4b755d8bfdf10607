/*
 * Runs a long shell command on a main loop while a second thread cancels it through the handle.
 * The coroutine stores the result and then stops the loop, which lets the test go on to its
 * checks.
 */
#include "agent/tools/AgentBashRunner.h"

#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "base/LoopMainQueue.h"
#include "base/testing/ShellChild.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;

Task<void> runThenStop(ProcessRunner::Spec spec, std::shared_ptr<AgentBashRunner::Handle> handle,
                       std::optional<ProcessRunner::Result>& result, LoopMainQueue& queue) {
  ProcessRunner::OutputHandling collect = ProcessRunner::OutputHandling::collect();
  result = co_await ProcessRunner::runAsync(std::move(spec), std::move(collect), handle->processCancel());
  // Posted after the result is stored, so the result is there once run() returns.
  queue.post([&queue] { queue.stop(); });
}

TEST(AgentBashRunnerHandle, CancellingFromAnotherThreadMarksItAndEndsTheCommand) {
  LoopMainQueue queue;
  const auto handle = std::make_shared<AgentBashRunner::Handle>();
  std::optional<ProcessRunner::Result> result;
  (void)spawn(runThenStop(testing::shellSpec("sleep 30"), handle, result, queue), TaskContext(queue));
  EXPECT_FALSE(handle->isCancelled());
  const auto started = std::chrono::steady_clock::now();
  std::jthread canceller([handle] {
    std::this_thread::sleep_for(200ms);
    handle->cancel();
  });
  queue.run();
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->canceled);
  EXPECT_TRUE(handle->isCancelled());
  // The command would sleep 30 seconds, so finishing within 10 shows that cancelling ended it.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

}  // namespace
}  // namespace vorlix
