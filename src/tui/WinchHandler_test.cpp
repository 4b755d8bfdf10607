/*
 * Raises real SIGWINCH signals in the test process and checks which callbacks the watcher thread
 * runs, and in what order. Each Callback appends its number to a shared, locked Calls, whose count
 * the test thread polls. The one test fills the table, then frees two places and uses one again.
 */
#include "tui/WinchHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace nimbrel::tui {
namespace {

struct Calls {
  std::mutex lock;
  std::vector<int> order;  // the callbacks' numbers, as they ran

  std::size_t count() {
    std::lock_guard guard(lock);
    return order.size();
  }
};

struct Callback {
  Calls* calls;
  int number;

  static void run(void* context) noexcept {
    auto& self = *static_cast<Callback*>(context);
    std::lock_guard guard(self.calls->lock);
    self.calls->order.push_back(self.number);
  }
};

// Raises SIGWINCH and waits until `count` calls have been made.
bool signalAndWait(Calls& calls, std::size_t count) {
  std::raise(SIGWINCH);
  // The callbacks run on another thread, so the count is polled; the limit makes a missing call
  // fail the test rather than hang it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (calls.count() < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(WinchHandler, RunsUpToEightCallbacksInRegistrationOrder) {
  installWinchHandler();
  Calls calls;
  std::vector<Callback> callbacks;
  // All nine are stored before an address is taken, since a growing vector would move them.
  for (int number = 0; number < 9; ++number) callbacks.push_back({&calls, number});
  std::vector<WinsizeRegistration> registrations;
  for (int number = 0; number < 8; ++number) {
    Result<WinsizeRegistration> registered = registerWinsizeHandler({&callbacks[number], &Callback::run});
    ASSERT_TRUE(registered);
    registrations.push_back(std::move(*registered));
  }
  EXPECT_EQ(registerWinsizeHandler({&callbacks[8], &Callback::run}), fail(Error::OutOfMemory));

  ASSERT_TRUE(signalAndWait(calls, 8));
  EXPECT_EQ(calls.order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

  // A retired callback is never called again, and its slot is free.
  registrations[2].retire();
  // Erasing the first handle move-assigns the later ones down, and the first such assignment
  // retires callback 0. Six callbacks stay, and number 8 joins at the end as the seventh.
  registrations.erase(registrations.begin());
  Result<WinsizeRegistration> ninth = registerWinsizeHandler({&callbacks[8], &Callback::run});
  ASSERT_TRUE(ninth);
  calls.order.clear();
  ASSERT_TRUE(signalAndWait(calls, 7));
  // Leaves time for a call too many to show up.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(calls.order, (std::vector<int>{1, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace nimbrel::tui
