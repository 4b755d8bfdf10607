#pragma once

// Where the core's log messages go: standard error, the system log, both or
// neither. One process-wide value, written once at start-up and read without a
// lock by every log call.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

namespace nimbrel {

// The system log is the systemd journal; NIMBREL_LOG still names it "macos".
// `stderr_` has its underscore because stderr is a macro of <cstdio>.
struct LogDestinations {
  static constexpr std::uint8_t stderr_bit = 1 << 0;
  static constexpr std::uint8_t journal_bit = 1 << 1;

  bool stderr_ = false;
  bool journal = true;

  constexpr std::uint8_t bits() const noexcept {
    return (stderr_ ? stderr_bit : 0) | (journal ? journal_bit : 0);
  }
  static constexpr LogDestinations fromBits(std::uint8_t bits) noexcept {
    return {.stderr_ = (bits & stderr_bit) != 0, .journal = (bits & journal_bit) != 0};
  }
  constexpr bool any() const noexcept { return stderr_ || journal; }

  friend constexpr bool operator==(LogDestinations, LogDestinations) = default;
};

namespace detail {
// The process-wide value, packed into its byte.
extern std::atomic<std::uint8_t> log_destinations;
}  // namespace detail

inline LogDestinations logDestinations() noexcept {
  return LogDestinations::fromBits(detail::log_destinations.load(std::memory_order_relaxed));
}

// Called once at start-up, before any thread that logs exists (and by tests).
inline void setLogDestinations(LogDestinations destinations) noexcept {
  detail::log_destinations.store(destinations.bits(), std::memory_order_relaxed);
}

// Reads a NIMBREL_LOG value: a boolean word turns both destinations on or off;
// otherwise comma-separated tokens "stderr", "macos", "no-stderr", "no-macos"
// (spaces and tabs around each ignored) applied left to right over the
// defaults. One unknown or empty token makes the whole value the defaults.
// An unset variable leaves `current` as it is.
LogDestinations parseLogDestinations(std::optional<std::string_view> value,
                                     LogDestinations current) noexcept;

}  // namespace nimbrel
