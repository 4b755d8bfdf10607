/*
 * Passes events from a producer thread to one consumer through a state that both sides share under
 * one mutex. The producer's yield queues an event, and wake then signals a thread blocked in
 * next() or resumes the continuation left by nextEvent(). Buffered events come out before the end
 * or the failure, and nothing is queued once the stream has ended. Cancelling empties the queue,
 * ends the stream and then runs the handlers that stop the body, which is why the destructor
 * cancels before it joins.
 */
#include "agent/providers/ProviderEventStream.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "base/Continuation.h"
#include "base/TaskLocalsSnapshot.h"

namespace vorlix {
namespace detail {

// The mutex guards every field but `producer`, which only the stream's constructor and destructor
// touch. `ended` is never taken back.
struct ProviderEventStreamState {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<AnthropicStreamEvent> events;
  bool ended = false;
  std::optional<AgentFailure> failure;
  bool cancelled = false;
  std::vector<std::function<void()>> cancel_handlers;
  // A main-queue consumer waiting for the next event.
  std::optional<Continuation<ProviderEventStream::Next>> waiting;
  std::thread producer;

  // The end counts as ready, so a consumer does not wait on a finished stream.
  bool ready() const { return !events.empty() || ended; }

  // Takes the next outcome; the caller holds the lock and has checked ready().
  ProviderEventStream::Next take() {
    if (!events.empty()) {
      AnthropicStreamEvent event = std::move(events.front());
      events.pop_front();
      return std::optional<AnthropicStreamEvent>(std::move(event));
    }
    // Copied, not moved, so that asking again after the end gives the same failure.
    if (failure) return std::unexpected(*failure);
    return std::optional<AnthropicStreamEvent>();
  }

  // Wakes both kinds of consumer; called with the lock held.
  void wake(std::unique_lock<std::mutex>& lock) {
    changed.notify_all();
    if (!waiting || !ready()) return;
    // Taken out while the lock is held, so no later wake can resume the same waiter twice.
    const Continuation<ProviderEventStream::Next> waiter = std::move(*waiting);
    waiting.reset();
    ProviderEventStream::Next next = take();
    // The resumed consumer may ask for the next event at once, which takes this same non-recursive
    // mutex.
    lock.unlock();
    waiter.resume(std::move(next));
    lock.lock();
  }
};

}  // namespace detail

using detail::ProviderEventStreamState;

void ProviderEventContinuation::yield(AnthropicStreamEvent event) const {
  std::unique_lock lock(state_->mutex);
  if (state_->ended || state_->cancelled) return;
  state_->events.push_back(std::move(event));
  state_->wake(lock);
}

bool ProviderEventContinuation::isCancelled() const {
  const std::lock_guard lock(state_->mutex);
  return state_->cancelled;
}

void ProviderEventContinuation::onCancel(std::function<void()> handler) const {
  std::unique_lock lock(state_->mutex);
  // Checked under the lock that cancel() takes, so a handler is either in the list it collects or
  // run here, never both.
  if (!state_->cancelled) {
    state_->cancel_handlers.push_back(std::move(handler));
    return;
  }
  lock.unlock();
  handler();
}

ProviderEventStream::ProviderEventStream(ProviderStreamBody body) : state_(std::make_shared<ProviderEventStreamState>()) {
  // Taken on the constructing thread, because the new thread would not see its task-locals.
  const TaskLocalsSnapshot locals = TaskLocalsSnapshot::current();
  const ProviderEventContinuation continuation(state_);
  state_->producer = std::thread([locals, continuation, body = std::move(body), state = state_] {
    std::expected<void, AgentFailure> result = locals.run([&] { return body(continuation); });
    std::unique_lock lock(state->mutex);
    // A cancel has already settled the outcome, so the body's own result is dropped.
    if (state->ended) return;
    if (!result) {
      state->failure = std::move(result.error());
    } else if (state->cancelled) {
      // A body that returned early because it was cancelled did not finish.
      state->failure = AgentFailure(AgentFailure::Canceled{});
    }
    state->ended = true;
    state->wake(lock);
  });
}

ProviderEventStream::~ProviderEventStream() {
  // A moved-from stream has no state and nothing to join.
  if (!state_) return;
  cancel();
  if (state_->producer.joinable()) state_->producer.join();
}

ProviderEventStream::Next ProviderEventStream::next() {
  std::unique_lock lock(state_->mutex);
  state_->changed.wait(lock, [&] { return state_->ready(); });
  return state_->take();
}

namespace detail {

// Hands the next outcome to a waiting main-queue consumer, now or when it comes.
struct ProviderEventWaiter {
  std::shared_ptr<ProviderEventStreamState> state;

  void operator()(Continuation<ProviderEventStream::Next> done) const {
    std::unique_lock lock(state->mutex);
    // The check and the storing of the waiter share one lock, so no event can slip in between and
    // leave the consumer asleep.
    if (state->ready()) {
      ProviderEventStream::Next next = state->take();
      lock.unlock();
      done.resume(std::move(next));
      return;
    }
    state->waiting.emplace(std::move(done));
  }
};

}  // namespace detail

Task<ProviderEventStream::Next> ProviderEventStream::nextEvent() {
  const detail::ProviderEventWaiter start{state_};
  co_return co_await withContinuation<Next>(start);
}

void ProviderEventStream::cancel() const {
  std::vector<std::function<void()>> handlers;
  {
    std::unique_lock lock(state_->mutex);
    if (state_->cancelled) return;
    state_->cancelled = true;
    handlers = std::move(state_->cancel_handlers);
    // After an earlier end, the buffered events and the outcome stay readable; the handlers still
    // run.
    if (!state_->ended) {
      // Events not yet taken are dropped: the consumer wanted no more.
      state_->events.clear();
      state_->failure = AgentFailure(AgentFailure::Canceled{});
      state_->ended = true;
      state_->wake(lock);
    }
  }
  // Run without the lock, since a handler may call back into the stream.
  for (const auto& handler : handlers) handler();
}

}  // namespace vorlix
