#pragma once

// The event stream of one streamed reply. Making it starts the producer at
// once on a thread of its own, with the task-locals bound where the stream
// was made (a turn's notice sink reaches its own requests). Events wait in
// an unbounded buffer, in order, for one consumer, on the main queue or on
// another thread; the stream ends after the body returns, or with its one
// failure. A consumer that cancels or drops the stream cancels the
// producer: its continuation reports the cancellation and runs the cancel
// handlers the body set, which stop its transfer.
//
//   ProviderEventStream stream = providerEventStream([=](const ProviderEventContinuation& out) {
//     out.yield(stream_event::TextDelta{"Hi"});
//     return std::expected<void, AgentFailure>();
//   });
//   while (auto event = co_await stream.nextEvent()) { if (!*event) break; ... }

#include <expected>
#include <functional>
#include <memory>
#include <optional>

#include "agent/providers/AgentFailure.h"
#include "agent/providers/AnthropicStreamEvent.h"
#include "base/Task.h"

namespace vorlix {

namespace detail {
struct ProviderEventStreamState;
}

class ProviderEventContinuation {
 public:
  void yield(AnthropicStreamEvent event) const;
  bool isCancelled() const;
  // Runs `handler` once when the consumer cancels, at once if it has.
  void onCancel(std::function<void()> handler) const;

 private:
  friend class ProviderEventStream;
  explicit ProviderEventContinuation(std::shared_ptr<detail::ProviderEventStreamState> state)
      : state_(std::move(state)) {}
  std::shared_ptr<detail::ProviderEventStreamState> state_;
};

using ProviderStreamBody = std::function<std::expected<void, AgentFailure>(const ProviderEventContinuation&)>;

class ProviderEventStream {
 public:
  // An event, none at the normal end, or the failure that ended the stream.
  using Next = std::expected<std::optional<AnthropicStreamEvent>, AgentFailure>;

  explicit ProviderEventStream(ProviderStreamBody body);
  ProviderEventStream(ProviderEventStream&&) noexcept = default;
  ProviderEventStream& operator=(ProviderEventStream&&) = delete;
  ProviderEventStream(const ProviderEventStream&) = delete;
  ProviderEventStream& operator=(const ProviderEventStream&) = delete;
  // Cancels the producer and waits for its thread.
  ~ProviderEventStream();

  // Blocks this thread for the next event.
  Next next();
  // The same for a task on the main queue, which waits without blocking it.
  Task<Next> nextEvent();
  void cancel() const;

 private:
  std::shared_ptr<detail::ProviderEventStreamState> state_;
};

inline ProviderEventStream providerEventStream(ProviderStreamBody body) {
  return ProviderEventStream(std::move(body));
}

}  // namespace vorlix
