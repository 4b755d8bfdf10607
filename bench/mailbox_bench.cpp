// The thread mailboxes against the plain queue one would write instead: a
// std::deque behind a std::mutex, with a std::condition_variable to block on.
// Push then pop on one thread, and a message handed back and forth between
// two threads: the mailbox's receiver sleeps on its eventfd wakeup as an
// event loop does, the plain queue's in its condition variable.

#include <benchmark/benchmark.h>
#include <poll.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/loop/Async.h"
#include "platform/BlockingQueue.h"
#include "termio/IoMessage.h"

namespace {

using nimbrel::platform::Async;
using nimbrel::platform::BlockingQueue;
using nimbrel::termio::IoMessage;
using nimbrel::platform::PushMode;

IoMessage message(bool value) { return IoMessage{.focused = {.focused = value}}; }

class DequeQueue {
 public:
  void push(const IoMessage& message) {
    {
      std::lock_guard lock(mutex_);
      messages_.push_back(message);
    }
    not_empty_.notify_one();
  }
  std::optional<IoMessage> tryPop() {
    std::lock_guard lock(mutex_);
    if (messages_.empty()) return std::nullopt;
    const IoMessage message = messages_.front();
    messages_.pop_front();
    return message;
  }
  IoMessage waitPop() {
    std::unique_lock lock(mutex_);
    not_empty_.wait(lock, [this] { return !messages_.empty(); });
    const IoMessage message = messages_.front();
    messages_.pop_front();
    return message;
  }

 private:
  std::mutex mutex_;
  std::condition_variable not_empty_;
  std::deque<IoMessage> messages_;
};

// A mailbox whose receiver sleeps on its wakeup.
struct Mailbox {
  BlockingQueue<IoMessage> queue;
  Async wakeup = *Async::init();

  void send(const IoMessage& message) {
    queue.push(message, PushMode::forever());
    (void)wakeup.notify();
  }
  IoMessage receive() {
    for (;;) {
      if (const std::optional<IoMessage> message = queue.pop()) return *message;
      pollfd watched{.fd = wakeup.fd(), .events = POLLIN, .revents = 0};
      poll(&watched, 1, -1);
      wakeup.drain();
    }
  }
};

void BM_Mailbox_PushPop(benchmark::State& state) {
  BlockingQueue<IoMessage> queue;
  for (auto _ : state) {
    queue.push(message(true), PushMode::instant());
    benchmark::DoNotOptimize(queue.pop());
  }
}
BENCHMARK(BM_Mailbox_PushPop);

void BM_Deque_PushPop(benchmark::State& state) {
  DequeQueue queue;
  for (auto _ : state) {
    queue.push(message(true));
    benchmark::DoNotOptimize(queue.tryPop());
  }
}
BENCHMARK(BM_Deque_PushPop);

void BM_Mailbox_PingPong(benchmark::State& state) {
  Mailbox there;
  Mailbox back;
  std::thread echo([&] {
    for (;;) {
      const IoMessage received = there.receive();
      back.send(received);
      if (!received.focused.focused) return;
    }
  });
  for (auto _ : state) {
    there.send(message(true));
    benchmark::DoNotOptimize(back.receive());
  }
  there.send(message(false));
  back.receive();
  echo.join();
}
BENCHMARK(BM_Mailbox_PingPong)->UseRealTime();

void BM_Deque_PingPong(benchmark::State& state) {
  DequeQueue there;
  DequeQueue back;
  std::thread echo([&] {
    for (;;) {
      const IoMessage received = there.waitPop();
      back.push(received);
      if (!received.focused.focused) return;
    }
  });
  for (auto _ : state) {
    there.push(message(true));
    benchmark::DoNotOptimize(back.waitPop());
  }
  there.push(message(false));
  back.waitPop();
  echo.join();
}
BENCHMARK(BM_Deque_PingPong)->UseRealTime();

}  // namespace
