#include "platform/SignalWatch.h"

#include <dirent.h>

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "base/LoopMainQueue.h"
#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;

std::set<std::string> openDescriptors() {
  std::set<std::string> names;
  DIR* const folder = ::opendir("/proc/self/fd");
  // The listing's own descriptor is no descriptor of the process's.
  const std::string own = std::to_string(::dirfd(folder));
  while (const dirent* entry = ::readdir(folder)) {
    if (entry->d_name != own) names.insert(entry->d_name);
  }
  ::closedir(folder);
  return names;
}

// Each test leaves SIGUSR2 as it found it.
class SignalWatchTest : public ::testing::Test {
 protected:
  SignalWatchTest() { ::sigaction(SIGUSR2, nullptr, &before_); }
  ~SignalWatchTest() override { ::sigaction(SIGUSR2, &before_, nullptr); }

  std::unique_ptr<SignalWatch> watchCounting(MainQueue& queue) {
    auto watch = SignalWatch::watch(SIGUSR2, [this] { ++calls; }, queue);
    EXPECT_TRUE(watch.has_value()) << watch.error();
    return watch ? std::move(*watch) : nullptr;
  }

  testing::ManualMainQueue queue;
  int calls = 0;

 private:
  struct sigaction before_{};
};

TEST_F(SignalWatchTest, ASignalFromAnyThreadCallsBackOnceOnTheNextTurn) {
  const std::pair<const char*, std::function<void()>> senders[] = {
      {"main thread", [] { ::raise(SIGUSR2); }},
      {"other thread", [] { std::thread([] { ::raise(SIGUSR2); }).join(); }},
  };
  const auto watch = watchCounting(queue);
  for (const auto& [name, send] : senders) {
    SCOPED_TRACE(name);
    calls = 0;
    send();
    EXPECT_EQ(calls, 0) << "never inside the handler";
    queue.runUntilIdle();
    EXPECT_EQ(calls, 1);
    queue.runUntilIdle();
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(SignalWatchTest, SignalsBeforeATurnMakeOneCallAndNoneAfterTheDrainIsLost) {
  const auto watch = watchCounting(queue);
  // More than a pipe holds: the handler meets a full pipe.
  for (int sent = 0; sent < 70'000; ++sent) ::raise(SIGUSR2);
  queue.runUntilIdle();
  EXPECT_EQ(calls, 1);
  ::raise(SIGUSR2);
  queue.runUntilIdle();
  EXPECT_EQ(calls, 2);
}

TEST_F(SignalWatchTest, TheCallbackMeetsASignalThatArrivesDuringIt) {
  std::unique_ptr<SignalWatch> watch = *SignalWatch::watch(
      SIGUSR2,
      [this] {
        if (++calls == 1) ::raise(SIGUSR2);
      },
      queue);
  ::raise(SIGUSR2);
  queue.runUntilIdle();
  EXPECT_EQ(calls, 2);
}

TEST_F(SignalWatchTest, ALoopBlockedInItsWaitWakesForASignalFromAnotherThread) {
  LoopMainQueue loop;
  int loop_calls = 0;
  std::unique_ptr<SignalWatch> watch = *SignalWatch::watch(
      SIGUSR2,
      [&] {
        ++loop_calls;
        loop.stop();
      },
      loop);
  loop.postAfter(10s, [&] { loop.stop(); });
  std::thread sender([] {
    std::this_thread::sleep_for(50ms);
    ::raise(SIGUSR2);
  });
  loop.run();
  sender.join();
  EXPECT_EQ(loop_calls, 1);
}

TEST_F(SignalWatchTest, OneWatchPerSignalAtATime) {
  auto first = watchCounting(queue);
  const auto second = SignalWatch::watch(SIGUSR2, [] {}, queue);
  ASSERT_FALSE(second.has_value());
  EXPECT_EQ(second.error(), "signal 12 is watched already");
  first.reset();
  EXPECT_TRUE(SignalWatch::watch(SIGUSR2, [] {}, queue).has_value());
  EXPECT_FALSE(SignalWatch::watch(0, [] {}, queue).has_value());
  EXPECT_FALSE(SignalWatch::watch(NSIG, [] {}, queue).has_value());
}

std::atomic<int> earlier_handler_calls = 0;

TEST_F(SignalWatchTest, GoingAwayPutsBackTheEarlierHandlerAndClosesThePipe) {
  struct sigaction earlier{};
  earlier.sa_handler = [](int) { earlier_handler_calls.fetch_add(1); };
  sigemptyset(&earlier.sa_mask);
  ::sigaction(SIGUSR2, &earlier, nullptr);
  const std::set<std::string> descriptors = openDescriptors();

  auto watch = watchCounting(queue);
  ::raise(SIGUSR2);
  watch.reset();
  EXPECT_EQ(earlier_handler_calls.load(), 0);
  EXPECT_EQ(openDescriptors(), descriptors);

  ::raise(SIGUSR2);
  queue.runUntilIdle();
  EXPECT_EQ(earlier_handler_calls.load(), 1);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace vorlix
