/*
 * Sorts failed attempts into final and retryable, and picks the wait before the next one. Parsing
 * and backoff come from RetryTiming.
 */
#include "net/RetryDecision.h"

#include <algorithm>
#include <array>

#include "net/RetryTiming.h"

namespace vorlix::StreamingHTTP {

bool isRetryableStatus(int status) { return status == 408 || status == 429 || (status >= 500 && status <= 599); }

std::string statusRetryReason(int status) {
  return status == 429 ? "rate limited (HTTP 429)" : "HTTP " + std::to_string(status);
}

double statusRetryWait(const HttpHeaderFields& headers, int attempt, std::chrono::system_clock::time_point now,
                       double unitFraction) {
  std::optional<double> wait = retryAfterSeconds(headers.value("Retry-After"), now);
  // Only a missing or unreadable value moves on to the next source; a readable 0 counts and is
  // raised to 0.1 at the end.
  if (!wait) wait = retryAfterMilliseconds(headers.value("retry-after-ms"));
  if (!wait) wait = backoffDelay(attempt, unitFraction);
  return std::max(*wait, kMinimumWait);
}

bool timeoutsRetryable(bool retryTimeouts, double sessionRequestTimeout) {
  return retryTimeouts && sessionRequestTimeout < 600;
}

bool isRetryableTransport(TransportErrorCode code, bool timeoutsAreRetryable) {
  // The flag matters for timedOut alone; other codes depend on isTransient.
  return isTransient(code) && (timeoutsAreRetryable || code != TransportErrorCode::timedOut);
}

}  // namespace vorlix::StreamingHTTP
