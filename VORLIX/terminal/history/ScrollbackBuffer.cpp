/*
 * Keeps a pane's newest output in a fixed ring and, while history is on, a second copy waiting for
 * the history writer. Each chunk goes into the ring whole; what is left of it after the replayed
 * scrollback is cut away joins the pending history or is counted as dropped. The takes empty the
 * pending history or copy out the ring. The private helpers do not lock, as the mutex is not
 * recursive and their callers already hold it.
 */
#include "terminal/history/ScrollbackBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vorlix {

ScrollbackBuffer::ScrollbackBuffer(double uptime, bool recordsHistory)
    : bytes_(scrollback_limit), last_append_(uptime), last_save_(uptime), records_history_(recordsHistory) {}

bool ScrollbackBuffer::append(Bytes chunk, double uptime) {
  const std::lock_guard guard(lock_);
  last_append_ = uptime;
  keep(chunk);
  dirty_ = true;
  if (!records_history_) return false;
  const Bytes rest = stripReplayEcho(chunk);
  if (rest.empty()) return false;
  // Batches already handed over still count: with 7 MiB batched and 1 MiB pending, even one more
  // byte is refused. A later, smaller chunk may still fit.
  if (history_batched_ + history_.size() + rest.size() > history_limit) {
    history_dropped_ += static_cast<std::int64_t>(rest.size());
    return false;
  }
  history_.append(reinterpret_cast<const char*>(rest.data()), rest.size());
  if (history_.size() < history_batch || batch_asked_) return false;
  batch_asked_ = true;
  return true;
}

// The ring drops the oldest bytes by writing over them: the same bytes
// kept as removing them from the front, without moving the rest.
void ScrollbackBuffer::keep(Bytes chunk) {
  if (chunk.size() >= scrollback_limit) chunk = chunk.last(scrollback_limit);
  // With `end_` at 262,140 a chunk of 10 bytes puts 4 at the end and 6 at the start, and `end_`
  // becomes 6. The cut above keeps the second copy from reaching the bytes of the first.
  const std::size_t first = std::min(chunk.size(), scrollback_limit - end_);
  std::memcpy(bytes_.data() + end_, chunk.data(), first);
  std::memcpy(bytes_.data(), chunk.data() + first, chunk.size() - first);
  end_ = (end_ + chunk.size()) % scrollback_limit;
  size_ = std::min(size_ + chunk.size(), scrollback_limit);
}

std::string ScrollbackBuffer::scrollback() const {
  // The limit is added before the subtraction because the sizes are unsigned and `end_` may be
  // smaller than `size_`.
  const std::size_t start = (end_ + scrollback_limit - size_) % scrollback_limit;
  const std::size_t first = std::min(size_, scrollback_limit - start);
  std::string linear(reinterpret_cast<const char*>(bytes_.data() + start), first);
  linear.append(reinterpret_cast<const char*>(bytes_.data()), size_ - first);
  return linear;
}

ScrollbackBuffer::Bytes ScrollbackBuffer::stripReplayEcho(Bytes chunk) {
  if (replay_offset_ >= replay_.size()) return chunk;
  std::size_t matched = 0;
  while (matched < chunk.size() && replay_offset_ < replay_.size() &&
         chunk[matched] == static_cast<std::uint8_t>(replay_[replay_offset_])) {
    ++matched;
    ++replay_offset_;
  }
  // Matching ends for good at the first difference or with the replay used
  // up; a chunk that ended inside the replay leaves the rest to the next.
  if (matched < chunk.size() || replay_offset_ == replay_.size()) {
    replay_.clear();
    replay_offset_ = 0;
  }
  return chunk.subspan(matched);
}

void ScrollbackBuffer::setReplay(std::string bytes) {
  const std::lock_guard guard(lock_);
  if (!records_history_) return;
  replay_ = std::move(bytes);
  replay_offset_ = 0;
}

std::optional<ScrollbackBuffer::HistoryBatch> ScrollbackBuffer::takeHistory() {
  const std::lock_guard guard(lock_);
  history_batched_ = 0;
  return take();
}

std::optional<ScrollbackBuffer::HistoryBatch> ScrollbackBuffer::takeBatch() {
  const std::lock_guard guard(lock_);
  // Has to be counted before `take` empties the history.
  history_batched_ += history_.size();
  return take();
}

std::optional<ScrollbackBuffer::HistoryBatch> ScrollbackBuffer::take() {
  batch_asked_ = false;
  if (history_.empty() && history_dropped_ <= 0) return std::nullopt;
  HistoryBatch batch{.bytes = {}, .dropped = std::exchange(history_dropped_, 0)};
  // Large storage leaves with the batch; small storage is copied from and kept for the next
  // output.
  if (history_.size() > kept_history_capacity) {
    batch.bytes = std::exchange(history_, std::string());
  } else {
    batch.bytes = history_;
    history_.clear();
  }
  return batch;
}

std::optional<std::string> ScrollbackBuffer::takeDirty(double uptime) {
  const std::lock_guard guard(lock_);
  // An empty chunk marks the buffer dirty while the ring may still be empty, hence the second
  // test.
  if (!dirty_ || size_ == 0) return std::nullopt;
  dirty_ = false;
  last_save_ = uptime;
  return scrollback();
}

bool ScrollbackBuffer::isDue(double uptime, double quiet, double longest) const {
  const std::lock_guard guard(lock_);
  return uptime - last_append_ >= quiet || uptime - last_save_ >= longest;
}

void ScrollbackBuffer::setRecordsHistory(bool on) {
  const std::lock_guard guard(lock_);
  records_history_ = on;
  if (on) return;
  // The ring and its dirty flag stay, as scrollback is saved with or without history.
  history_ = std::string();
  history_dropped_ = 0;
  history_batched_ = 0;
  batch_asked_ = false;
  replay_ = std::string();
  replay_offset_ = 0;
}

}  // namespace vorlix
