#pragma once

// How long the retrying request waits before its next attempt, and what it
// tells the conversation about a long wait.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix::StreamingHTTP {

// The server's "Retry-After" (decimal seconds or an HTTP date), clamped to
// 0...60 seconds; none when absent or unreadable.
std::optional<double> retryAfterSeconds(std::optional<std::string_view> value,
                                        std::chrono::system_clock::time_point now);
// The server's "retry-after-ms", in seconds, clamped to 0...60.
std::optional<double> retryAfterMilliseconds(std::optional<std::string_view> value);

// min(0.5 × 2^(attempt − 1), 8) seconds times 0.5 + unitFraction, where
// unitFraction lies in 0...1.
double backoffDelay(int attempt, double unitFraction);
// Uniform in 0...1, both ends included.
double randomUnitFraction();
// The same with a fraction drawn by randomUnitFraction.
double backoffDelay(int attempt);

// "Anthropic: HTTP 529. Retry 2 of 3 after 3s.", or none below 2 seconds.
std::optional<std::string> retryNoticeText(std::string_view label, std::string_view reason, int attempt,
                                           double delay);

}  // namespace vorlix::StreamingHTTP
