/*
 * Exercises the semaphore from one thread for the order of frames and from several for blocking,
 * waking and stopping. The threaded tests first take every frame, start threads that must then
 * sleep, and give frames back or stop. Their short sleeps only give those threads time to reach
 * the wait; joining them is what shows that the wait ended.
 */
#include "platform/FrameSemaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace nimbrel::platform {
namespace {

using namespace std::chrono_literals;
using Frame = FrameSemaphore::Frame;

TEST(FrameSemaphore, AFourthFrameWaitsForOneToBeGivenBack) {
  FrameSemaphore frames;
  for (std::uint32_t i = 0; i < FrameSemaphore::frame_count; ++i) frames.wait();
  std::atomic<bool> taken{false};
  std::thread renderer([&] {
    frames.wait();
    taken = true;
  });
  // Long enough for the thread to get past a wait that wrongly did not block. A slow start can
  // hide such a mistake but cannot fail correct code.
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(taken) << "took a fourth frame while three were in flight";
  frames.post(1);
  renderer.join();
  EXPECT_TRUE(taken);
}

TEST(FrameSemaphore, FramesGivenBackTogetherServeEveryWaiter) {
  FrameSemaphore frames;
  for (std::uint32_t i = 0; i < FrameSemaphore::frame_count; ++i) frames.wait();
  std::atomic<int> taken{0};
  std::thread waiters[3];
  for (std::thread& waiter : waiters) {
    waiter = std::thread([&] {
      frames.wait();
      ++taken;
    });
  }
  std::this_thread::sleep_for(10ms);
  // The posts come in quick succession, so several waiters may be asleep at once; a lost wakeup
  // would show as a join that never returns.
  for (Frame frame = 0; frame < FrameSemaphore::frame_count; ++frame) frames.post(frame);
  for (std::thread& waiter : waiters) waiter.join();
  EXPECT_EQ(taken, 3);
}

// Each step takes a frame (-1), gives one back (+n) or puts an undrawn one
// back first in turn (~n); the frames taken are those given back longest ago.
TEST(FrameSemaphore, TakesTheFrameGivenBackLongestAgo) {
  struct Step {
    char kind;
    Frame frame;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::vector<Frame> taken;
  } cases[] = {
      {"in turn at first", {{'t', 0}, {'t', 0}, {'t', 0}}, {0, 1, 2}},
      {"given back out of order", {{'t', 0}, {'t', 0}, {'t', 0}, {'+', 2}, {'+', 0}, {'t', 0}, {'t', 0}}, {0, 1, 2, 2, 0}},
      {"the free one before one given back", {{'t', 0}, {'t', 0}, {'+', 0}, {'t', 0}, {'t', 0}}, {0, 1, 2, 0}},
      {"an undrawn frame comes first again", {{'t', 0}, {'~', 0}, {'t', 0}}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrameSemaphore frames;
    std::vector<Frame> taken;
    for (const Step& step : c.steps) {
      // A list of steps must not take more frames than are free at that point: with a single
      // thread, nobody would post and the wait would hang.
      if (step.kind == 't') taken.push_back(*frames.wait());
      if (step.kind == '+') frames.post(step.frame);
      if (step.kind == '~') frames.putBack(step.frame);
    }
    EXPECT_EQ(taken, c.taken);
  }
}

TEST(FrameSemaphore, WaitingForTheFramesInFlightLeavesTheLentOnesOut) {
  FrameSemaphore frames;
  // A new semaphore hands out 0, then 1, so frame 0 is lent, 1 is in flight and 2 stays free.
  const Frame lent = *frames.wait();
  frames.lend(lent);
  const Frame on_gpu = *frames.wait();
  std::thread gpu([&] {
    std::this_thread::sleep_for(5ms);
    frames.post(on_gpu);
  });
  const FrameSemaphore::Frames free = frames.waitAllButLent();
  gpu.join();
  // Frame 2 was never taken, so it stands ahead of frame 1, which the thread posts behind it.
  EXPECT_EQ(std::vector(free.items().begin(), free.items().end()), (std::vector<Frame>{2, on_gpu}));
  EXPECT_EQ(frames.freeFrames(), 0u);
  for (const Frame frame : free.items()) frames.post(frame);
  // Posting the lent frame also clears its lent mark, and all three count as free again.
  frames.post(lent);
  EXPECT_EQ(frames.freeFrames(), FrameSemaphore::frame_count);
}

TEST(FrameSemaphore, AStopReleasesAWaiterWithNoFrame) {
  FrameSemaphore frames;
  for (std::uint32_t i = 0; i < FrameSemaphore::frame_count; ++i) frames.wait();
  // Starts with a value, so that an empty result can only come from the wait.
  std::optional<Frame> got = 0;
  std::thread renderer([&] { got = frames.wait(); });
  std::this_thread::sleep_for(10ms);
  frames.stop();
  renderer.join();
  EXPECT_FALSE(got);
  EXPECT_FALSE(frames.wait()) << "a later wait gets none either";
}

}  // namespace
}  // namespace nimbrel::platform
