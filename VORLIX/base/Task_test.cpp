/*
 * Exercises tasks on a queue that the test drives by hand, so the order of turns can be checked
 * and long sleeps pass in virtual time. Most tests build a coroutine, spawn it or hand it to
 * blockingWait, turn the queue and then look at a log or a result. Real threads come in only with
 * awaitBlocking, where tests have to wait for the other thread as well as turn the queue.
 */
#include "base/Task.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/AwaitBlocking.h"
#include "base/testing/BlockingWait.h"
#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using testing::blockingWait;
using testing::ManualMainQueue;

// The coroutine's frame keeps the reference, not a copy, so the log must outlive the task.
Task<int> answer(std::vector<std::string>& log) {
  log.push_back("answer runs");
  co_return 42;
}

Task<int> failing() {
  throw std::runtime_error("broken");
  // Not reached, but it makes this function a coroutine; without it the exception would leave the
  // call itself instead of being stored for whoever awaits the task.
  co_return 0;
}

TEST(Task, RunsOnlyWhenAwaitedAndGivesItsResultToTheParent) {
  ManualMainQueue queue;
  std::vector<std::string> log;
  Task<int> child = answer(log);
  EXPECT_TRUE(log.empty());
  // The lambda is kept in a variable because its coroutine reaches the captures through the
  // closure, which therefore has to live until the task ends.
  const auto parent = [&](Task<int> task) -> Task<int> {
    log.push_back("parent starts");
    const int value = co_await std::move(task);
    log.push_back("parent resumes");
    co_return value + 1;
  };
  EXPECT_EQ(blockingWait(parent(std::move(child)), queue), 43);
  EXPECT_THAT(log, ElementsAre("parent starts", "answer runs", "parent resumes"));
}

TEST(Task, AChildsExceptionReachesItsParentAndTheHandle) {
  ManualMainQueue queue;
  const auto parent = []() -> Task<std::string> {
    try {
      co_await failing();
    } catch (const std::runtime_error& error) {
      // what() points into the exception; the string result is built from it right here, while the
      // handler still holds the exception.
      co_return error.what();
    }
    co_return "no exception";
  };
  EXPECT_EQ(blockingWait(parent(), queue), "broken");
  EXPECT_THROW(blockingWait(failing(), queue), std::runtime_error);
}

TEST(Task, ASpawnedTaskStartsOnTheNextTurnAndItsHandleIsAwaitable) {
  ManualMainQueue queue;
  std::vector<std::string> log;
  TaskHandle<int> handle = spawn(answer(log), TaskContext(queue));
  EXPECT_FALSE(handle.isDone());
  // spawn only posts the start, so nothing has run before the queue turns.
  EXPECT_TRUE(log.empty());
  const auto waiter = [](TaskHandle<int>& other) -> Task<int> { co_return co_await other; };
  EXPECT_EQ(blockingWait(waiter(handle), queue), 42);
  EXPECT_TRUE(handle.isDone());
}

TEST(Task, SleepForResumesAfterItsDurationOfVirtualTime) {
  ManualMainQueue queue;
  const auto start = queue.now();
  const auto sleeper = [&]() -> Task<std::chrono::nanoseconds> {
    const bool slept = co_await sleepFor(250ms);
    EXPECT_TRUE(slept);
    co_return queue.now() - start;
  };
  EXPECT_EQ(blockingWait(sleeper(), queue), 250ms);
}

TEST(Task, OnMainResumesOnALaterTurn) {
  ManualMainQueue queue;
  std::vector<std::string> log;
  const auto task = [&]() -> Task<void> {
    log.push_back("before");
    co_await onMain();
    log.push_back("after");
  };
  TaskHandle<void> handle = spawn(task(), TaskContext(queue));
  // Posted behind the task's start but ahead of its resumption, which onMain queues only once the
  // task runs; hence its place in the middle of the log.
  queue.post([&] { log.push_back("posted meanwhile"); });
  queue.runUntilIdle();
  EXPECT_THAT(log, ElementsAre("before", "posted meanwhile", "after"));
  EXPECT_TRUE(handle.isDone());
}

TEST(Task, CancellingReachesASleepingChildAndRunsOnCancelOnce) {
  ManualMainQueue queue;
  int on_cancel_calls = 0;
  std::optional<bool> slept;
  const auto child = [&]() -> Task<void> { slept = co_await sleepFor(10s); };
  const auto parent = [&]() -> Task<void> {
    // The registration lives in the parent's frame, so it stays in force while the child sleeps.
    const CancelRegistration registration = TaskContext::current().onCancel([&] { ++on_cancel_calls; });
    co_await child();
  };
  TaskHandle<void> handle = spawn(parent(), TaskContext(queue));
  // Lets both tasks start and leaves the child 9 of its 10 seconds to sleep.
  queue.advance(1s);
  EXPECT_FALSE(handle.isDone());
  handle.cancel();
  // The flag is already set, so this second call returns before the callbacks.
  handle.cancel();
  // Cancelling only posts the sleeper's resumption; the tasks finish when the queue runs it.
  queue.runUntilIdle();
  EXPECT_TRUE(handle.isDone());
  // An optional tells a sleep that ended with false from one that did not end at all.
  EXPECT_EQ(slept, false);
  EXPECT_EQ(on_cancel_calls, 1);
  // The sleep's timer went with the cancellation.
  EXPECT_FALSE(queue.advanceToNextTimer());
}

TEST(Task, SleepingInACancelledContextEndsAtOnce) {
  ManualMainQueue queue;
  TaskContext context(queue);
  context.cancel();
  const auto sleeper = []() -> Task<bool> { co_return co_await sleepFor(1h); };
  TaskHandle<bool> handle = spawn(sleeper(), context);
  // Spawning into a cancelled context still starts the task. Its sleep sees the flag and posts the
  // resumption without setting a timer, so the hour need not be advanced.
  queue.runUntilIdle();
  ASSERT_TRUE(handle.isDone());
  EXPECT_FALSE(handle.result());
}

TEST(Task, OnCancelAfterTheCancellationRunsAtOnceAndAnUnregisteredOneNever) {
  ManualMainQueue queue;
  TaskContext context(queue);
  int kept = 0;
  int dropped = 0;
  const CancelRegistration keep = context.onCancel([&] { ++kept; });
  {
    // Its destructor erases the callback at the end of this block, before the cancellation.
    const CancelRegistration drop = context.onCancel([&] { ++dropped; });
  }
  context.cancel();
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dropped, 0);
  int late = 0;
  const CancelRegistration after = context.onCancel([&] { ++late; });
  // The callback ran inside onCancel, and the registration returned is empty.
  EXPECT_EQ(late, 1);
}

TEST(Task, CancellingReachesBlockingWorkThatWatchesItsContext) {
  ManualMainQueue queue;
  std::atomic<bool> started{false};
  const auto child = [&]() -> Task<std::string> {
    // Taken while the task is running, because current() aborts on a thread with no current task;
    // the work gets its own copy.
    const TaskContext context = TaskContext::current();
    const auto work = [context, &started] {
      started = true;
      while (!context.isCancelled()) std::this_thread::sleep_for(1ms);
      return std::string("stopped early");
    };
    co_return co_await awaitBlocking(Qos::utility, work);
  };
  const auto parent = [&]() -> Task<std::string> { co_return co_await child(); };
  TaskHandle<std::string> handle = spawn(parent(), TaskContext(queue));
  queue.runUntilIdle();
  while (!started) std::this_thread::sleep_for(1ms);
  // Waiting for the start first means that the cancellation meets work already in its loop, not
  // work that finds the flag set when it begins.
  EXPECT_FALSE(handle.isDone());
  handle.cancel();
  testing::runUntil(queue, [&] { return handle.isDone(); });
  EXPECT_EQ(handle.result(), "stopped early");
}

TEST(Task, AwaitBlockingRunsOffTheMainThreadAndResumesOnIt) {
  ManualMainQueue queue;
  struct Seen {
    bool work_on_main;
    std::string thread_name;
    bool resumed_on_main;
  };
  const auto task = []() -> Task<Seen> {
    Seen seen{};
    // The reference points into this coroutine's frame, which stays in place while the task is
    // suspended and the worker writes to it.
    seen.thread_name = co_await awaitBlocking(Qos::userInitiated, [&seen] {
      seen.work_on_main = isMainThread();
      // Linux thread names hold at most 15 characters and a terminator; the expected name uses all
      // 15.
      char name[16] = {};
      pthread_getname_np(pthread_self(), name, sizeof name);
      return std::string(name);
    });
    seen.resumed_on_main = isMainThread();
    co_return seen;
  };
  const Seen seen = blockingWait(task(), queue);
  EXPECT_FALSE(seen.work_on_main);
  EXPECT_EQ(seen.thread_name, "vorlix-blocking");
  EXPECT_TRUE(seen.resumed_on_main);
}

TEST(Task, BlockingWorkOfTheLowClassesIsBatchScheduledAndTheRestIsNot) {
  ManualMainQueue queue;
  const struct {
    Qos qos;
    int policy;
  } cases[] = {
      {Qos::userInteractive, SCHED_OTHER}, {Qos::userInitiated, SCHED_OTHER}, {Qos::default_, SCHED_OTHER},
      {Qos::utility, SCHED_BATCH},         {Qos::background, SCHED_BATCH},
  };
  for (const auto& test : cases) {
    // The argument 0 asks about the calling thread, so the question has to be put from inside the
    // blocking work.
    const auto task = [](Qos qos) -> Task<int> { co_return co_await awaitBlocking(qos, [] { return sched_getscheduler(0); }); };
    EXPECT_EQ(blockingWait(task(test.qos), queue), test.policy) << static_cast<int>(test.qos);
  }
}

TEST(Task, BlockingWorkUsesItsNamedFunctionWithoutCopyingOrDroppingItsCaptures) {
  ManualMainQueue queue;
  const auto token = std::make_shared<std::string>("captured");
  const auto task = [&token]() -> Task<std::string> {
    // One owner is the test's token and the other this closure's copy; a count of 3 would show
    // that the closure had been copied.
    const auto work = [token] { return *token + " " + std::to_string(token.use_count()); };
    const std::string first = co_await awaitBlocking(Qos::utility, work);
    const std::string second = co_await awaitBlocking(Qos::utility, work);
    co_return first + ", " + second;
  };
  EXPECT_EQ(blockingWait(task(), queue), "captured 2, captured 2");
  // Back to one owner: the closure went with the task and released its copy.
  EXPECT_EQ(token.use_count(), 1);
}

TEST(Task, BlockingWorksExceptionReachesTheTask) {
  ManualMainQueue queue;
  const auto task = []() -> Task<void> {
    co_await awaitBlocking(Qos::default_, [] { throw std::runtime_error("disk on fire"); });
  };
  EXPECT_THROW(blockingWait(task(), queue), std::runtime_error);
}

const TaskLocal<std::string> request_id{"none"};

// The lookup happens when the task runs, not when it is created, so a value bound by withValue in
// between is seen.
Task<std::string> readRequestId() { co_return request_id.get(); }

TEST(Task, TaskLocalsReachChildrenAndNotSiblingsOrOutsideCode) {
  ManualMainQueue queue;
  const auto parent = []() -> Task<std::vector<std::string>> {
    std::vector<std::string> seen;
    seen.push_back(co_await request_id.withValue("outer", readRequestId()));
    // A sibling awaited after the bound one sees the parent's value.
    seen.push_back(co_await readRequestId());
    const auto nested = []() -> Task<std::string> {
      const std::string before = request_id.get();
      const std::string inner = co_await request_id.withValue("inner", readRequestId());
      // The inner binding sits on the child's list only; on resuming, this task's own frame is
      // current again and gives "outer".
      co_return before + "/" + inner + "/" + request_id.get();
    };
    seen.push_back(co_await request_id.withValue("outer", nested()));
    // Across a suspension the binding stays with its task.
    const auto sleeper = []() -> Task<std::string> {
      // The timer resumes the task from a queue callback, outside any task; the awaiter makes the
      // task's frame current again, and the binding with it.
      co_await sleepFor(1ms);
      co_return request_id.get();
    };
    seen.push_back(co_await request_id.withValue("slept", sleeper()));
    co_return seen;
  };
  EXPECT_THAT(blockingWait(parent(), queue), ElementsAre("outer", "none", "outer/inner/outer", "slept"));
  EXPECT_EQ(request_id.get(), "none");
}

TEST(Task, TaskLocalsOfOneSpawnedTaskStayOutOfAnother) {
  ManualMainQueue queue;
  const auto sleeper = []() -> Task<std::string> {
    co_await sleepFor(10ms);
    co_return request_id.get();
  };
  // The binding waits in the unstarted task and takes effect when the spawned root awaits it, so
  // the root itself does not see it.
  TaskHandle<std::string> bound = spawn(request_id.withValue("mine", sleeper()), TaskContext(queue));
  TaskHandle<std::string> other = spawn(sleeper(), TaskContext(queue));
  // Both sleeps end at the same virtual time, so the two tasks resume close together on one thread
  // and each must find its own locals.
  queue.advance(10ms);
  ASSERT_TRUE(bound.isDone());
  ASSERT_TRUE(other.isDone());
  EXPECT_EQ(bound.result(), "mine");
  EXPECT_EQ(other.result(), "none");
}

}  // namespace
}  // namespace vorlix
