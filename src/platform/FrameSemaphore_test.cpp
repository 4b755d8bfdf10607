#include "platform/FrameSemaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace nimbrel::platform {
namespace {

using namespace std::chrono_literals;

TEST(FrameSemaphore, AFourthFrameWaitsForOneToBeGivenBack) {
  FrameSemaphore frames;
  for (std::uint32_t i = 0; i < FrameSemaphore::frame_count; ++i) frames.wait();
  std::atomic<bool> taken{false};
  std::thread renderer([&] {
    frames.wait();
    taken = true;
  });
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(taken) << "took a fourth frame while three were in flight";
  frames.post();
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
  for (std::uint32_t i = 0; i < FrameSemaphore::frame_count; ++i) frames.post();
  for (std::thread& waiter : waiters) waiter.join();
  EXPECT_EQ(taken, 3);
}

}  // namespace
}  // namespace nimbrel::platform
