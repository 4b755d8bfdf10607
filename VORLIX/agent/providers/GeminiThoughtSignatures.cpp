/*
 * Maps call ids to signatures, with a queue of the same ids to pick the one to evict; one lock
 * covers both.
 */
#include "agent/providers/GeminiThoughtSignatures.h"

namespace vorlix {

GeminiThoughtSignatures& GeminiThoughtSignatures::shared() {
  static GeminiThoughtSignatures signatures;
  return signatures;
}

void GeminiThoughtSignatures::store(std::string signature, const std::string& id) {
  const std::lock_guard guard(lock_);
  const bool added = byId_.insert_or_assign(id, std::move(signature)).second;
  // A replaced id is already queued; a second entry would break the match between map and queue.
  if (!added) return;
  order_.push_back(id);
  if (order_.size() <= capacity_) return;
  byId_.erase(order_.front());
  order_.pop_front();
}

std::optional<std::string> GeminiThoughtSignatures::lookup(const std::string& id) const {
  const std::lock_guard guard(lock_);
  const auto found = byId_.find(id);
  if (found == byId_.end()) return std::nullopt;
  return found->second;
}

}  // namespace vorlix
