#pragma once

// A response body as it arrives: the transfer writes chunks from its thread,
// one consumer reads them. Above `bound` buffered bytes the writer is told
// to pause, and is resumed once the consumer has drained the buffer, so a
// slow reader never makes the process hold a whole reply. The consumer's
// handle cancels the transfer when it is cancelled or dropped.
//
//   auto [stream, writer] = ByteStream::make();
//   // transfer thread: if (writer.append(chunk)) pause(); ... writer.finish();
//   while (auto chunk = stream.next()) { if (!*chunk) break; use(**chunk); }

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "net/TransportError.h"

namespace vorlix {

struct StreamCanceled {
  friend bool operator==(const StreamCanceled&, const StreamCanceled&) = default;
};

// Why a body ended before its end.
using StreamFailure = std::variant<TransportError, StreamCanceled>;

namespace detail {
struct ByteStreamState;
}

class ByteStreamWriter {
 public:
  // True when the buffer is above the bound: pause until the resume handler runs.
  bool append(std::string_view bytes) const;
  void finish() const;
  void fail(TransportError error) const;
  // Run on the consumer's thread after it drained a paused buffer.
  void setResumeHandler(std::function<void()> handler) const;
  // Run once, on the thread that cancels, when the consumer cancels or goes.
  void setCancelHandler(std::function<void()> handler) const;
  bool isCancelled() const;

 private:
  friend class ByteStream;
  explicit ByteStreamWriter(std::shared_ptr<detail::ByteStreamState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::ByteStreamState> state_;
};

class ByteStream {
 public:
  static constexpr std::size_t kDefaultBound = 256 * 1024;

  static std::pair<ByteStream, ByteStreamWriter> make(std::size_t bound = kDefaultBound);

  ByteStream(ByteStream&&) noexcept = default;
  ByteStream& operator=(ByteStream&& other) noexcept;
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;
  ~ByteStream();

  // Blocks for the next chunk; none at the end of the body.
  std::expected<std::optional<std::string>, StreamFailure> next();
  // Ends the body for both sides: a waiting next() and every later one give
  // the cancellation. Callable from any thread.
  void cancel() const;
  bool isCancelled() const;
  // Cancels this body later, from any thread, even after the handle went.
  std::function<void()> canceller() const;

 private:
  static void cancel(const std::shared_ptr<detail::ByteStreamState>& state);
  explicit ByteStream(std::shared_ptr<detail::ByteStreamState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::ByteStreamState> state_;
};

}  // namespace vorlix
