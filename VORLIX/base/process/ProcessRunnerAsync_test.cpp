/*
 * Checks `runAsync` against real child processes: cancellation before and during a run, timeouts,
 * the escalation to SIGKILL, reuse of a handle and a failed launch. `runOnLoop` carries most
 * tests: it spawns `runThenStop` on a loop of its own and runs that loop until the task has stored
 * its result and posted the stop. Cancellations come from `during`, from timers on the loop or
 * from a second thread.
 */
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "base/LoopMainQueue.h"
#include "base/process/ProcessRunner.h"
#include "base/testing/ShellChild.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix::ProcessRunner {
namespace {

using namespace std::chrono_literals;
using testing::secondsSince;
using testing::shellSpec;

// The references point into the frame of `runOnLoop`, which stays until the posted stop has ended
// the loop.
Task<void> runThenStop(Spec spec, std::shared_ptr<CancelHandle> cancel, std::optional<Result>& result,
                       LoopMainQueue& queue) {
  OutputHandling collect = OutputHandling::collect();
  result = co_await runAsync(std::move(spec), std::move(collect), std::move(cancel));
  // On a later turn: the race's timer task ends on the next one.
  queue.post([&queue] { queue.stop(); });
}

// Runs `spec` to its end on a loop of its own; `during` may arrange
// cancellations on it first.
Result runOnLoop(Spec spec, std::shared_ptr<CancelHandle> cancel,
                 const std::function<void(LoopMainQueue&, const TaskContext&)>& during = {}) {
  LoopMainQueue queue;
  const TaskContext context(queue);
  std::optional<Result> result;
  (void)spawn(runThenStop(std::move(spec), std::move(cancel), result, queue), context);
  // Called before the loop runs, so a context cancelled here is already cancelled when the task
  // makes its first check.
  if (during) during(queue, context);
  queue.run();
  return *result;
}

Result canceledBeforeItStarted() {
  Result result;
  result.canceled = true;
  return result;
}

TEST(ProcessRunnerAsync, AnAlreadyCanceledRunLaunchesNothing) {
  testing::TemporaryFolder folder;
  const std::filesystem::path witness = folder.path() / "launched";
  const Spec spec = shellSpec("touch '" + witness.string() + "'");
  auto canceled = std::make_shared<CancelHandle>();
  canceled->cancel();
  EXPECT_EQ(runOnLoop(spec, canceled), canceledBeforeItStarted()) << "a canceled handle";
  EXPECT_EQ(runOnLoop(spec, nullptr, [](LoopMainQueue&, const TaskContext& context) { context.cancel(); }),
            canceledBeforeItStarted())
      << "a cancelled task";
  // A child launched by mistake would need a moment to create the file, so its absence proves
  // something only after a pause.
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(std::filesystem::exists(witness));
}

TEST(ProcessRunnerAsync, CancellingTheHandleOrTheTaskEndsTheRunAsCanceled) {
  const auto task = [](LoopMainQueue& queue, const TaskContext& context) {
    queue.postAfter(200ms, [context] { context.cancel(); });
  };
  // Serves the first case alone; the second has no handle and cancels its task from a timer on the
  // loop.
  auto handle = std::make_shared<CancelHandle>();
  std::thread canceller([handle] {
    std::this_thread::sleep_for(200ms);
    handle->cancel();
  });
  for (const auto& [cancel, during, why] :
       {std::tuple{handle, std::function<void(LoopMainQueue&, const TaskContext&)>(), "the handle, from a thread"},
        std::tuple{std::shared_ptr<CancelHandle>(), std::function<void(LoopMainQueue&, const TaskContext&)>(task),
                   "the task"}}) {
    const auto start = std::chrono::steady_clock::now();
    // With `exec` the sleep is the child itself and dies of SIGTERM. An end within 2 seconds shows
    // that the grace was cut short by the exit and SIGKILL was not needed.
    const Result result = runOnLoop(shellSpec("exec sleep 10"), cancel, during);
    EXPECT_TRUE(result.canceled) << why;
    EXPECT_FALSE(result.timedOut) << why;
    EXPECT_EQ(result.exitCode, SIGTERM) << why;
    EXPECT_LT(secondsSince(start), 2) << why;
  }
  canceller.join();
}

// User and system time of this process without its children, so the shell's own work does not
// count.
double processorSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST(ProcessRunnerAsync, ACanceledOrTimedOutChildIgnoringTermIsKilledAfterRealPauses) {
  const std::function<void(LoopMainQueue&, const TaskContext&)> cancel_task = [](LoopMainQueue& queue,
                                                                                  const TaskContext& context) {
    queue.postAfter(300ms, [context] { context.cancel(); });
  };
  for (const bool canceled : {true, false}) {
    const auto start = std::chrono::steady_clock::now();
    const double processor_start = processorSeconds();
    // The canceled case has a timeout of 20 seconds, so its cancellation at 0.3 comes first; the
    // other times out at 0.3. Either way SIGKILL is due after the 2 second grace, at 2.3 seconds
    // or later.
    const Result result = runOnLoop(shellSpec("trap '' TERM; while :; do sleep 0.1; done", canceled ? 20 : 0.3),
                                    nullptr, canceled ? cancel_task : nullptr);
    EXPECT_EQ(result.canceled, canceled);
    EXPECT_EQ(result.timedOut, !canceled);
    EXPECT_EQ(result.exitCode, SIGKILL);
    EXPECT_GE(secondsSince(start), 2.3);
    // A cancelled task's pauses would not pause, and the polls would spin.
    EXPECT_LT(processorSeconds() - processor_start, 1) << canceled;
  }
}

// A timeout of 1 ms is close to what `/bin/true` needs, so over 1000 runs either side may win the
// race.
Task<void> manyRacesThenStop(LoopMainQueue& queue, int& settled) {
  for (int n = 0; n < 1000; ++n) {
    Spec spec;
    spec.launchPath = "/bin/true";
    spec.timeout = 0.001;
    spec.outputCap = 100;
    OutputHandling collect = OutputHandling::collect();
    const Result result = co_await runAsync(std::move(spec), std::move(collect), nullptr);
    const bool exited_first = !result.timedOut && result.exitCode == 0;
    // Status 0 is allowed here too: the child may end by itself between the timeout and the
    // arrival of SIGTERM.
    const bool timed_out_first = result.timedOut && (result.exitCode == 0 || result.exitCode == SIGTERM);
    if (!result.canceled && !result.startFailed && exited_first != timed_out_first) ++settled;
  }
  // On a later turn: the race's timer task ends on the next one.
  queue.post([&queue] { queue.stop(); });
}

// A run that never settled would keep the loop from stopping; one with a contradictory result
// would leave the count below 1000.
TEST(ProcessRunnerAsync, RunsWhoseExitAndTimeoutCoincideEachSettleOnce) {
  LoopMainQueue queue;
  int settled = 0;
  (void)spawn(manyRacesThenStop(queue, settled), TaskContext(queue));
  queue.run();
  EXPECT_EQ(settled, 1000);
}

// The first run leaves its callback in the handle. The second must replace it, or the cancel would
// reach the finished race and the sleep would go on.
TEST(ProcessRunnerAsync, AHandleServesTheRunItWasLastGivenTo) {
  auto handle = std::make_shared<CancelHandle>();
  EXPECT_EQ(runOnLoop(shellSpec("echo one"), handle).output, "one\n");
  std::thread canceller([handle] {
    std::this_thread::sleep_for(200ms);
    handle->cancel();
  });
  const Result second = runOnLoop(shellSpec("exec sleep 10"), handle);
  canceller.join();
  EXPECT_TRUE(second.canceled);
  EXPECT_TRUE(handle->isCanceled());
}

// The launch fails inside the coroutine, yet the caller awaits an ordinary result: the reason is
// in `output` and the exit code keeps its initial -1.
TEST(ProcessRunnerAsync, AFailedLaunchIsAResult) {
  Spec spec = shellSpec("");
  spec.launchPath = "/nonexistent/program";
  const Result result = runOnLoop(spec, nullptr);
  EXPECT_TRUE(result.startFailed);
  EXPECT_EQ(result.exitCode, -1);
  EXPECT_EQ(result.output, "Failed to start: No such file or directory");
}

}  // namespace
}  // namespace vorlix::ProcessRunner
