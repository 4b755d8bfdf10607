#pragma once

// The HTTP transport: one libcurl multi handle driven by one network thread
// per session. Callers hand requests to that thread through a queue and a
// wake-up; the body then streams into a ByteStream as it arrives.
//
//   auto session = HTTPSession::make({.requestTimeout = 60, .resourceTimeout = 3600});
//   auto sent = session->send(request);   // blocks until the response head
//   if (sent) while (auto chunk = sent->body.next()) { ... }

#include <cstddef>
#include <expected>
#include <memory>

#include "net/ByteStream.h"
#include "net/CancelSignal.h"
#include "net/HTTPMessage.h"

namespace vorlix {

struct HTTPSessionConfiguration {
  // Seconds of silence allowed, connection set-up included, unless the
  // request gives its own.
  double requestTimeout = 60;
  // Seconds for a whole transfer.
  double resourceTimeout = 7 * 24 * 3600;
};

struct HTTPReply {
  HTTPResponse response;
  ByteStream body;
};

namespace detail {
struct HTTPSessionCore;
}

class HTTPSession {
 public:
  static std::shared_ptr<HTTPSession> make(HTTPSessionConfiguration configuration);
  // The process-wide session of requests that belong to no client.
  static std::shared_ptr<HTTPSession> shared();

  HTTPSession(const HTTPSession&) = delete;
  HTTPSession& operator=(const HTTPSession&) = delete;
  // Cancels what still runs and joins the network thread.
  ~HTTPSession();

  const HTTPSessionConfiguration& configuration() const { return configuration_; }

  // Blocks until the response head arrives or the transfer fails; the body
  // follows in the reply's stream, paused above `bound` buffered bytes.
  // Dropping the stream ends the transfer; so does raising `cancel`, before
  // the head (the send gives the cancellation) or while the body streams.
  std::expected<HTTPReply, StreamFailure> send(const HTTPRequest& request,
                                               std::size_t bound = ByteStream::kDefaultBound,
                                               const CancelSignal* cancel = nullptr);
  // Every running transfer ends with a cancellation; later sends fail at once.
  void invalidateAndCancel();

 private:
  explicit HTTPSession(HTTPSessionConfiguration configuration);

  HTTPSessionConfiguration configuration_;
  std::shared_ptr<detail::HTTPSessionCore> core_;
};

}  // namespace vorlix
