#pragma once

// Streamed reply text collected per assistant message and handed to the
// chat in batches: at most one batch per 50 ms while text streams, and at
// once on a flush. Republishing the chat per delta would redraw every view
// that observes it dozens of times a second. Main thread.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/MainQueue.h"
#include "base/UUID.h"

namespace vorlix {

class AgentStreamTextBuffer : public std::enable_shared_from_this<AgentStreamTextBuffer> {
 public:
  // Message id to the text streamed for it since the last batch.
  using Batch = std::unordered_map<UUID, std::string>;
  using Apply = std::function<void(const Batch&)>;

  static constexpr std::chrono::nanoseconds flushInterval = std::chrono::milliseconds(50);

  // The delayed flushes go through `queue`. The owner's `apply` should hold
  // the owner weakly and drop a batch that finds it gone.
  static std::shared_ptr<AgentStreamTextBuffer> make(Apply apply, MainQueue& queue = MainQueue::shared());

  // Adds `text` (not examined) to the message's pending text; the first
  // append after a flush starts one delayed flush, which does nothing when
  // the buffer is gone by then.
  void append(std::string_view text, const UUID& messageId);
  // Hands everything pending to `apply` in one call, if anything is.
  void flush();

  bool flushScheduled() const { return flush_scheduled_; }

 private:
  AgentStreamTextBuffer(Apply apply, MainQueue& queue) : apply_(std::move(apply)), queue_(queue) {}

  Batch pending_;
  // The last batch, emptied, so that its buckets serve again.
  Batch spare_;
  bool flush_scheduled_ = false;
  Apply apply_;
  MainQueue& queue_;
};

}  // namespace vorlix
