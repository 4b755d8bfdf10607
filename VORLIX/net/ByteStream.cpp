/*
 * A bounded byte queue between a transfer that writes and a consumer that blocks in next(). Both
 * ends share one state under one mutex, and handlers are called after it is released, so they may
 * use the stream themselves. Going over the bound asks the writer to pause, and draining to half
 * of it calls the resume handler. Finishing lets the buffered chunks drain first, while failure or
 * cancellation cuts them off.
 */
#include "net/ByteStream.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace vorlix {
namespace detail {

struct ByteStreamState {
  explicit ByteStreamState(std::size_t bound_bytes) : bound(bound_bytes) {}

  const std::size_t bound;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> chunks;
  // The sum of the sizes in `chunks`, changed together with it under the mutex.
  std::size_t buffered = 0;
  bool paused = false;
  bool finished = false;
  std::optional<StreamFailure> failure;
  std::function<void()> on_resume;
  std::function<void()> on_cancel;
};

}  // namespace detail

using detail::ByteStreamState;

std::pair<ByteStream, ByteStreamWriter> ByteStream::make(std::size_t bound) {
  auto state = std::make_shared<ByteStreamState>(bound);
  return {ByteStream(state), ByteStreamWriter(state)};
}

bool ByteStreamWriter::append(std::string_view bytes) const {
  const std::lock_guard lock(state_->mutex);
  // After the end or a failure the bytes are dropped, and false asks for no pause.
  if (state_->finished || state_->failure) return false;
  if (!bytes.empty()) {
    state_->chunks.emplace_back(bytes);
    state_->buffered += bytes.size();
    state_->changed.notify_all();
  }
  // The bound does not refuse bytes: with a bound of 100, a chunk that brings the total to 120 is
  // kept and true is returned.
  state_->paused = state_->buffered > state_->bound;
  return state_->paused;
}

void ByteStreamWriter::finish() const {
  const std::lock_guard lock(state_->mutex);
  state_->finished = true;
  state_->changed.notify_all();
}

void ByteStreamWriter::fail(TransportError error) const {
  const std::lock_guard lock(state_->mutex);
  // The first failure stays, so an error that follows a cancellation does not hide it.
  if (!state_->failure) state_->failure = std::move(error);
  state_->changed.notify_all();
}

void ByteStreamWriter::setResumeHandler(std::function<void()> handler) const {
  const std::lock_guard lock(state_->mutex);
  state_->on_resume = std::move(handler);
}

void ByteStreamWriter::setCancelHandler(std::function<void()> handler) const {
  std::unique_lock lock(state_->mutex);
  const bool cancelled = state_->failure && std::holds_alternative<StreamCanceled>(*state_->failure);
  if (!cancelled) {
    state_->on_cancel = std::move(handler);
    return;
  }
  // The mutex is not recursive: a handler that calls the writer would deadlock under it.
  lock.unlock();
  // Cancelled before the transfer could listen: tell it at once.
  if (handler) handler();
}

bool ByteStreamWriter::isCancelled() const {
  const std::lock_guard lock(state_->mutex);
  return state_->failure && std::holds_alternative<StreamCanceled>(*state_->failure);
}

ByteStream& ByteStream::operator=(ByteStream&& other) noexcept {
  if (this != &other) {
    // The stream being replaced loses its reader, so its transfer is cancelled. A moved-from
    // stream has no state to cancel.
    if (state_) cancel();
    state_ = std::move(other.state_);
  }
  return *this;
}

ByteStream::~ByteStream() {
  if (state_) cancel();
}

std::expected<std::optional<std::string>, StreamFailure> ByteStream::next() {
  std::function<void()> resume;
  std::string chunk;
  {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return !state_->chunks.empty() || state_->finished || state_->failure; });
    // A failure overrides what is still buffered: a cut body is not a short one.
    if (state_->failure) return std::unexpected(*state_->failure);
    // The wait ended with no failure and no chunk, so the stream is finished: an empty optional
    // marks the end.
    if (state_->chunks.empty()) return std::optional<std::string>();
    chunk = std::move(state_->chunks.front());
    state_->chunks.pop_front();
    state_->buffered -= chunk.size();
    // With a bound of 100, a stream paused at 120 resumes at 50 or less, not at 99, so it does not
    // flip with each chunk.
    if (state_->paused && state_->buffered <= state_->bound / 2) {
      state_->paused = false;
      // Copied, not moved, since a later pause needs it again.
      resume = state_->on_resume;
    }
  }
  if (resume) resume();
  return std::optional<std::string>(std::move(chunk));
}

void ByteStream::cancel() const { cancel(state_); }

std::function<void()> ByteStream::canceller() const {
  // Holds its own share of the state, so it can be called after the stream is gone.
  return [state = state_] { cancel(state); };
}

void ByteStream::cancel(const std::shared_ptr<ByteStreamState>& state) {
  std::function<void()> handler;
  {
    const std::lock_guard lock(state->mutex);
    // A second cancellation stops here, so the handler taken below runs once at most.
    if (state->failure && std::holds_alternative<StreamCanceled>(*state->failure)) return;
    // Also replaces an earlier transport error, and applies to a finished stream: destroying one
    // that was read to its end still calls the handler.
    state->failure = StreamCanceled{};
    state->chunks.clear();
    state->buffered = 0;
    handler = std::move(state->on_cancel);
    state->changed.notify_all();
  }
  if (handler) handler();
}

bool ByteStream::isCancelled() const {
  const std::lock_guard lock(state_->mutex);
  return state_->failure && std::holds_alternative<StreamCanceled>(*state_->failure);
}

}  // namespace vorlix
