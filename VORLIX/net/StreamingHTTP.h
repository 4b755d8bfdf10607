#pragma once

// The one HTTP request path of the provider clients: sends a request,
// retrying rate limits, server errors and transient transport failures
// with the server's wait or a jittered backoff, and returns the head and
// body stream of the attempt that ended the loop, whatever its status.

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "net/ByteStream.h"
#include "net/HTTPSession.h"

namespace vorlix {
class Defaults;
}

namespace vorlix::StreamingHTTP {

// Cancellation found before an attempt, or during the wait after a
// transport failure: the caller's own cancellation, not the request's.
struct TaskCanceled {
  friend bool operator==(const TaskCanceled&, const TaskCanceled&) = default;
};

// StreamCanceled: cancelled while sending, discarding a retried body or
// waiting after a retried status.
using BytesFailure = std::variant<TransportError, StreamCanceled, TaskCanceled>;

// Waits `seconds`; false when the wait was cancelled.
using Sleeper = std::function<bool(double seconds)>;

struct BytesOptions {
  // A short provider name for notices, log lines and usage records.
  std::string label;
  int maxAttempts = 4;
  bool retryTimeouts = false;
  // The caller's cancellation; never cancelled when none.
  const CancelSignal* cancel = nullptr;
  // Waits on `cancel` when none.
  Sleeper sleep;
  // Where "vorlix.remote.baseURL" is read; the standard defaults when none.
  const Defaults* defaults = nullptr;
  // That address read already, on the main thread, for requests sent from
  // another: the defaults belong to the main thread.
  std::optional<std::string> serviceBaseURL;
};

std::expected<HTTPReply, BytesFailure> bytes(const HTTPRequest& request, HTTPSession& session,
                                             const BytesOptions& options);

}  // namespace vorlix::StreamingHTTP
