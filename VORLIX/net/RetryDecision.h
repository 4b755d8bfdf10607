#pragma once

// What the retrying request does after one attempt: which statuses and
// transport failures are tried again, after how long, and why.

#include <chrono>
#include <string>

#include "base/HttpHeaderFields.h"
#include "net/TransportError.h"

namespace vorlix::StreamingHTTP {

inline constexpr double kMinimumWait = 0.1;

// 408, 429 and 500 to 599.
bool isRetryableStatus(int status);
// "rate limited (HTTP 429)", else "HTTP <status>".
std::string statusRetryReason(int status);
// The server's "Retry-After", else its "retry-after-ms", else the backoff
// of `attempt` with `unitFraction`; never under 0.1 seconds.
double statusRetryWait(const HttpHeaderFields& headers, int attempt, std::chrono::system_clock::time_point now,
                       double unitFraction);
// Timeouts are retried only for streamed requests on sessions that give up
// on silence within ten minutes: a longer session already waited enough.
bool timeoutsRetryable(bool retryTimeouts, double sessionRequestTimeout);
bool isRetryableTransport(TransportErrorCode code, bool timeoutsAreRetryable);

}  // namespace vorlix::StreamingHTTP
