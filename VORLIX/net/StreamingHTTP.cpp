/*
 * Sends one request in a loop of attempts numbered from 1, and hands back the reply that ended the
 * loop or the reason it stopped. Transport failures, from the send or from draining a retried
 * body, share one lambda, while a retryable status takes its wait from the reply's headers. Both
 * paths log, give a notice and wait through the same Sleeper, whose false result ends the request.
 * The client identity is settled once, before the first attempt.
 */
#include "net/StreamingHTTP.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "base/Defaults.h"
#include "base/VorlixClientIdentity.h"
#include "net/HttpURL.h"
#include "net/ProviderUsageRecorder.h"
#include "net/ResponseBody.h"
#include "net/RetryDecision.h"
#include "net/RetryNotices.h"
#include "net/RetryTiming.h"
#include "net/ServiceAddresses.h"
#include "net/StreamingLog.h"

namespace vorlix::StreamingHTTP {

namespace {

constexpr std::size_t kDiscardLimit = 65536;

Sleeper defaultSleeper(const CancelSignal* cancel) {
  // The lambda holds its own copy of the signal, so the sleeper does not keep the caller's
  // pointer.
  if (cancel != nullptr) return [signal = *cancel](double seconds) { return signal.waitFor(seconds); };
  return [](double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return true;
  };
}

std::optional<std::string> hostOf(std::string_view url) {
  auto parsed = parseHttpURL(url);
  if (!parsed) return std::nullopt;
  return std::move(parsed->host);
}

void notify(const std::string& label, const std::string& reason, int attempt, double wait) {
  if (const auto text = retryNoticeText(label, reason, attempt, wait)) giveNotice(*text);
}

}  // namespace

std::expected<HTTPReply, BytesFailure> bytes(const HTTPRequest& request, HTTPSession& session,
                                             const BytesOptions& options) {
  const std::string serviceBase =
      options.serviceBaseURL
          ? *options.serviceBaseURL
          : remoteServiceBaseURL(options.defaults != nullptr ? *options.defaults : Defaults::standard());
  HTTPRequest sent = request;
  // Applied to the copy `sent`, since the caller's request is const; the hosts of both addresses
  // are passed for the decision.
  VorlixClientIdentity::applyIfTrusted(sent.headers, hostOf(sent.url), hostOf(serviceBase));

  // Zero or a negative maximum still gives one attempt.
  const int attempts = std::max(options.maxAttempts, 1);
  // Judged by the session's request timeout, not by a timeout set on the request itself.
  const bool timeouts = timeoutsRetryable(options.retryTimeouts, session.configuration().requestTimeout);
  const Sleeper sleep = options.sleep ? options.sleep : defaultSleeper(options.cancel);

  for (int attempt = 1;; ++attempt) {
    if (options.cancel != nullptr && options.cancel->isCancelled()) return std::unexpected(TaskCanceled{});
    // A failed send or a failed discard of a retried body: retried after
    // the backoff while the failure is transient and attempts remain.
    const auto transportFailed = [&](const StreamFailure& failure) -> std::optional<BytesFailure> {
      // A failure that is no TransportError ends the request as cancelled, without a retry.
      const auto* error = std::get_if<TransportError>(&failure);
      if (error == nullptr) return StreamCanceled{};
      if (attempt >= attempts || !isRetryableTransport(error->code, timeouts)) return *error;
      const double wait = std::max(backoffDelay(attempt), kMinimumWait);
      streamingLog.notice("{} transport error {} (attempt {}); retrying in {:.2f}s", options.label,
                       static_cast<int>(error->code), attempt, wait);
      notify(options.label, "connection failed", attempt, wait);
      if (!sleep(wait)) return TaskCanceled{};
      return std::nullopt;
    };
    auto reply = session.send(sent, ByteStream::kDefaultBound, options.cancel);
    if (!reply) {
      // An empty result means the wait is over, and `continue` moves on to the next attempt.
      if (auto failure = transportFailed(reply.error())) return std::unexpected(std::move(*failure));
      continue;
    }
    if (!reply->response.isHTTP) return std::move(*reply);
    // Each HTTP reply is recorded, also one about to be retried.
    recordProviderUsage(options.label, responseHeaders(reply->response), std::chrono::system_clock::now());
    const int status = reply->response.status;
    // A retryable status on the last attempt is returned as a reply with its body unread: with
    // four attempts, the fourth 503 reaches the caller.
    if (!isRetryableStatus(status) || attempt >= attempts) return std::move(*reply);
    if (auto discarded = discardBody(reply->body, kDiscardLimit); !discarded) {
      if (auto failure = transportFailed(discarded.error())) return std::unexpected(std::move(*failure));
      continue;
    }
    const double wait =
        statusRetryWait(reply->response.headers, attempt, std::chrono::system_clock::now(), randomUnitFraction());
    streamingLog.notice("{} HTTP {} (attempt {}); retrying in {:.2f}s", options.label, status, attempt, wait);
    notify(options.label, statusRetryReason(status), attempt, wait);
    // The retried attempt's body goes before the wait.
    reply = std::unexpected(StreamCanceled{});
    // StreamCanceled here, but TaskCanceled after a transport failure; callers can tell the two
    // apart.
    if (!sleep(wait)) return std::unexpected(StreamCanceled{});
  }
}

}  // namespace vorlix::StreamingHTTP
