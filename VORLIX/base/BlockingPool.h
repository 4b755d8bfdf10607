#pragma once

// The worker threads, named "vorlix-blocking", that run blocking work for the
// main thread. Work of the utility and background classes runs on threads
// scheduled SCHED_BATCH, the rest on SCHED_OTHER threads (Linux has no QoS
// classes, and raising a nice value could not be undone). Threads are made
// when no idle one is left, up to a limit per policy, and end after a while
// without work.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace vorlix {

enum class Qos : std::uint8_t { userInteractive, userInitiated, default_, utility, background };

class BlockingPool {
 public:
  // Never destroyed: its threads may outlive every static object.
  static BlockingPool& shared();

  // From any thread.
  void submit(Qos qos, std::function<void()> work);
  // Work submitted and not yet finished.
  std::size_t inFlight() const { return in_flight_.load(std::memory_order_acquire); }

 private:
  class Lane;

  BlockingPool();

  Lane& other_;
  Lane& batch_;
  std::atomic<std::size_t> in_flight_{0};
};

}  // namespace vorlix
