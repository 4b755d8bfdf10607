/*
 * Turns server headers or an attempt number into a wait in seconds, and a long wait into a
 * sentence. The header readers share one strict number parser and one clamp, and return none when
 * the caller should try another source. Backoff is separate and takes its randomness as an
 * argument, so it can be computed exactly.
 */
#include "net/RetryTiming.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>

#include "net/HttpDate.h"

namespace vorlix::StreamingHTTP {
namespace {

constexpr double kMaxServerWait = 60;

std::string_view trimmedWhitespace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The whole text as a decimal number, or none.
std::optional<double> strictDecimal(std::string_view text) {
  // A written plus sign is allowed, as decimal readers commonly do.
  if (text.starts_with('+')) text.remove_prefix(1);
  // Covers blank text and a lone plus sign. In "++4" the second plus remains and from_chars
  // refuses it.
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text such as "7s". from_chars also reads "nan" and "inf": the
  // first is refused here, since a clamp cannot order it, and infinity is left to the callers.
  if (error != std::errc() || end != text.data() + text.size() || std::isnan(value)) return std::nullopt;
  return value;
}

double clampedServerWait(double seconds) { return std::clamp(seconds, 0.0, kMaxServerWait); }

}  // namespace

std::optional<double> retryAfterSeconds(std::optional<std::string_view> value,
                                        std::chrono::system_clock::time_point now) {
  if (!value) return std::nullopt;
  const std::string_view text = trimmedWhitespace(*value);
  if (const auto seconds = strictDecimal(text)) return clampedServerWait(*seconds);
  const auto date = parseHttpDate(text);
  if (!date) return std::nullopt;
  // Negative for a past date; the clamp makes that 0, a valid wait and not a missing one.
  const double seconds = std::chrono::duration<double>(*date - now).count();
  if (!std::isfinite(seconds)) return std::nullopt;
  return clampedServerWait(seconds);
}

std::optional<double> retryAfterMilliseconds(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  const auto milliseconds = strictDecimal(trimmedWhitespace(*value));
  if (!milliseconds || !std::isfinite(*milliseconds)) return std::nullopt;
  return clampedServerWait(*milliseconds / 1000);
}

double backoffDelay(int attempt, double unitFraction) {
  // Attempts count from 1: 0.5, 1, 2, 4, then 8 from the fifth on. The cap comes before the
  // jitter, so the longest delay is 8 × 1.5 = 12 seconds.
  const double base = std::min(0.5 * std::exp2(attempt - 1), 8.0);
  return base * (0.5 + std::clamp(unitFraction, 0.0, 1.0));
}

double randomUnitFraction() {
  // 53 random bits over 2^53 − 1, so both ends of 0...1 can be drawn.
  thread_local std::mt19937_64 generator{std::random_device{}()};
  constexpr std::uint64_t kTop = (std::uint64_t{1} << 53) - 1;
  // The shift keeps the upper 53 of 64 bits, which a double holds exactly; the largest draw equals
  // kTop and gives 1.
  return static_cast<double>(generator() >> 11) / static_cast<double>(kTop);
}

double backoffDelay(int attempt) { return backoffDelay(attempt, randomUnitFraction()); }

std::optional<std::string> retryNoticeText(std::string_view label, std::string_view reason, int attempt,
                                           double delay) {
  // Written as a negation so that NaN, which fails every comparison, gives no notice either.
  if (!(delay >= 2)) return std::nullopt;
  return std::string(label) + ": " + std::string(reason) + ". Retry " + std::to_string(attempt) + " of 3 after " +
         std::to_string(static_cast<long long>(std::round(delay))) + "s.";
}

}  // namespace vorlix::StreamingHTTP
