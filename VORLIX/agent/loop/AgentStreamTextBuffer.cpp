#include "agent/loop/AgentStreamTextBuffer.h"

#include <utility>

namespace vorlix {

std::shared_ptr<AgentStreamTextBuffer> AgentStreamTextBuffer::make(Apply apply, MainQueue& queue) {
  return std::shared_ptr<AgentStreamTextBuffer>(new AgentStreamTextBuffer(std::move(apply), queue));
}

void AgentStreamTextBuffer::append(std::string_view text, const UUID& messageId) {
  pending_[messageId].append(text);
  if (flush_scheduled_) return;
  flush_scheduled_ = true;
  queue_.postAfter(flushInterval, [buffer = weak_from_this()] {
    if (const auto alive = buffer.lock()) alive->flush();
  });
}

void AgentStreamTextBuffer::flush() {
  flush_scheduled_ = false;
  if (pending_.empty()) return;
  // The batch takes the pending texts and leaves the spare's empty buckets
  // in their place; an `apply` that appends or flushes meanwhile finds the
  // buffer whole.
  Batch batch = std::exchange(spare_, Batch());
  batch.swap(pending_);
  apply_(batch);
  batch.clear();
  spare_ = std::move(batch);
}

}  // namespace vorlix
