// The event loop against libuv doing the same work in the same run: a wakeup
// sent from another thread until its callback runs on the loop's thread
// (median and 99th percentile over the samples, as counters), and 10,000
// timers started and fired.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <time.h>
#include <uv.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/loop/EventLoop.h"

namespace {

using namespace nimbrel::platform;

// Both threads read the monotonic clock, so a time stored on the loop's thread can be subtracted
// from one taken here. A reading of 2 s and 5 ns becomes 2,000,000,005.
std::int64_t nowNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Blocks with no timeout until the descriptor is readable, then drains it so that the next wait is
// for a new answer.
void waitFor(const Async& async) {
  pollfd watched{.fd = async.fd(), .events = POLLIN, .revents = 0};
  poll(&watched, 1, -1);
  async.drain();
}

// Sends a wakeup per iteration and waits for the answer the callback sends
// back, so samples never overlap.
template <class Loop>
void measureWakeups(benchmark::State& state, Loop& loop) {
  std::vector<std::int64_t> latencies;
  latencies.reserve(1 << 16);
  for (auto _ : state) {
    const std::int64_t sent = nowNanoseconds();
    loop.wake();
    waitFor(loop.answer);
    // The callback stores its time before it notifies, and this acquire load pairs with that
    // release store, so the value belongs to this wakeup. The way back is not in the sample,
    // though the benchmark's own time covers the whole round trip.
    latencies.push_back(loop.arrived.load(std::memory_order_acquire) - sent);
  }
  std::sort(latencies.begin(), latencies.end());
  // Needs at least one sample. The index is cut down to a whole number: with 1,000 sorted samples,
  // 0.99 * 999 = 989.01 picks index 989. Dividing by 1000 turns nanoseconds into microseconds.
  const auto at = [&](double share) { return double(latencies[std::size_t(share * double(latencies.size() - 1))]) / 1000.0; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
}

// The callbacks hold a pointer to this object and the waits use its completions, so it must stay
// in place until the thread has been joined.
struct OurWakeups {
  EventLoop loop = *EventLoop::init();
  Async wakeup = *Async::init();
  Async stopper = *Async::init();
  Async answer = *Async::init();
  Completion wakeup_completion;
  Completion stop_completion;
  std::atomic<std::int64_t> arrived{0};
  std::thread thread;

  OurWakeups() {
    wakeup.wait(loop, wakeup_completion, this, [](void* self, EventLoop&, Completion&, OperationResult) {
      auto& me = *static_cast<OurWakeups*>(self);
      me.wakeup.drain();
      me.arrived.store(nowNanoseconds(), std::memory_order_release);
      (void)me.answer.notify();
      // Rearming keeps the wait in place for the next sample.
      return CallbackAction::rearm;
    });
    stopper.wait(loop, stop_completion, this, [](void*, EventLoop& loop, Completion&, OperationResult) {
      loop.stop();
      return CallbackAction::disarm;
    });
    // Started last, once both waits are registered and the members the callbacks use are built.
    thread = std::thread([this] { (void)loop.run(RunMode::until_done); });
  }
  ~OurWakeups() {
    (void)stopper.notify();
    // The members are destroyed after this body, so the loop's thread must have ended by then.
    thread.join();
  }
  void wake() { (void)wakeup.notify(); }
};

// Follows the same steps with libuv's loop. The answer still goes through our Async, so the way
// back is the same in both benchmarks.
struct UvWakeups {
  uv_loop_t loop{};
  uv_async_t wakeup{};
  uv_async_t stopper{};
  Async answer = *Async::init();
  std::atomic<std::int64_t> arrived{0};
  std::thread thread;

  UvWakeups() {
    uv_loop_init(&loop);
    wakeup.data = this;
    uv_async_init(&loop, &wakeup, [](uv_async_t* handle) {
      auto& me = *static_cast<UvWakeups*>(handle->data);
      me.arrived.store(nowNanoseconds(), std::memory_order_release);
      (void)me.answer.notify();
    });
    stopper.data = this;
    uv_async_init(&loop, &stopper, [](uv_async_t* handle) {
      auto& me = *static_cast<UvWakeups*>(handle->data);
      // uv_close belongs on the loop's thread, so the destructor sends a wakeup instead of closing
      // the handles itself. With both closed, nothing keeps uv_run going and it returns.
      uv_close(reinterpret_cast<uv_handle_t*>(&me.wakeup), nullptr);
      uv_close(reinterpret_cast<uv_handle_t*>(&me.stopper), nullptr);
    });
    thread = std::thread([this] { uv_run(&loop, UV_RUN_DEFAULT); });
  }
  ~UvWakeups() {
    uv_async_send(&stopper);
    thread.join();
    uv_loop_close(&loop);
  }
  void wake() { uv_async_send(&wakeup); }
};

void BM_Wakeup_EventLoop(benchmark::State& state) {
  OurWakeups loop;
  measureWakeups(state, loop);
}
// Real time, because the measured thread mostly sleeps in poll while the other one works.
BENCHMARK(BM_Wakeup_EventLoop)->UseRealTime();

void BM_Wakeup_Libuv(benchmark::State& state) {
  UvWakeups loop;
  measureWakeups(state, loop);
}
BENCHMARK(BM_Wakeup_Libuv)->UseRealTime();

constexpr std::size_t timer_count = 10'000;

// Every timer is due: each pass inserts all of them and fires them in order.
void BM_Timers_EventLoop(benchmark::State& state) {
  EventLoop loop = *EventLoop::init();
  std::vector<Completion> timers(timer_count);
  std::size_t fired = 0;
  for (auto _ : state) {
    // 7919 shares no factor with 1000, so the deadlines jump about (0, 919, 838, ...) and each
    // value from 0 to 999 comes up ten times.
    for (std::size_t i = 0; i < timer_count; ++i) {
      // Deadlines spread over a microsecond in the past, in an order the
      // heap must sort.
      timers[i].operation = Timer{.deadline = {0, std::int64_t(i * 7919 % 1000)}};
      timers[i].userdata = &fired;
      timers[i].callback = [](void* count, EventLoop&, Completion&, OperationResult) {
        ++*static_cast<std::size_t*>(count);
        // Fires once per pass, and the same completion is added again in the next one.
        return CallbackAction::disarm;
      };
      loop.add(timers[i]);
    }
    (void)loop.run(RunMode::until_done);
  }
  benchmark::DoNotOptimize(fired);
  state.SetItemsProcessed(std::int64_t(state.iterations() * timer_count));
}
BENCHMARK(BM_Timers_EventLoop);

void BM_Timers_Libuv(benchmark::State& state) {
  uv_loop_t loop{};
  uv_loop_init(&loop);
  std::vector<uv_timer_t> timers(timer_count);
  std::size_t fired = 0;
  for (uv_timer_t& timer : timers) {
    uv_timer_init(&loop, &timer);
    timer.data = &fired;
  }
  for (auto _ : state) {
    for (uv_timer_t& timer : timers) {
      // Timeout 0 and repeat 0 make the timer due at once and a single time. It is inactive
      // afterwards, so uv_run returns and the handle can be started again.
      uv_timer_start(&timer, [](uv_timer_t* handle) { ++*static_cast<std::size_t*>(handle->data); }, 0, 0);
    }
    uv_run(&loop, UV_RUN_DEFAULT);
  }
  // Closing finishes inside the loop, so it has to run once more before uv_loop_close and before
  // the vector frees the handles.
  for (uv_timer_t& timer : timers) uv_close(reinterpret_cast<uv_handle_t*>(&timer), nullptr);
  uv_run(&loop, UV_RUN_DEFAULT);
  uv_loop_close(&loop);
  benchmark::DoNotOptimize(fired);
  state.SetItemsProcessed(std::int64_t(state.iterations() * timer_count));
}
BENCHMARK(BM_Timers_Libuv);

}  // namespace
