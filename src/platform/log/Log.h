#pragma once

// The core's one log function. Every module writes
//   nimbrel::log(Level::warning, "terminal_tmux", "bad block id={}", id);
// and the message goes to the system log and/or standard error as the
// process-wide LogDestinations say. A call whose message would go nowhere
// costs one relaxed atomic load; formatting happens out of line, and only for
// a destination that is on.

#include <cstdint>
#include <mutex>
#include <string_view>

#include <fmt/core.h>

#include "base/Error.h"
#include "platform/log/Journal.h"
#include "platform/log/LogDestinations.h"

namespace nimbrel {

// Debug messages are discarded without being formatted.
enum class Level : std::uint8_t { error, warning, info, debug };

// The word a level is written as on standard error.
constexpr std::string_view levelName(Level level) noexcept {
  switch (level) {
    case Level::error:
      return "error";
    case Level::warning:
      return "warning";
    case Level::info:
      return "info";
    case Level::debug:
      return "debug";
  }
  return "";
}

// The module that logs, such as "osc" or "os_locale".
using Scope = std::string_view;
// Lines of the default scope carry no scope name; its system-log category is "default".
inline constexpr Scope defaultScope{};

// Writes one message to the destinations that are on. Never fails and never
// throws; a destination that cannot format or write the message skips it.
void logMessage(Level level, Scope scope, fmt::string_view format, fmt::format_args args) noexcept;

template <class... Args>
void log(Level level, Scope scope, fmt::format_string<Args...> format, Args&&... args) noexcept {
  if (level == Level::debug || !logDestinations().any()) return;
  logMessage(level, scope, format, fmt::make_format_args(args...));
}

// Writes "error: " and the error's name as a line of its own, whatever the
// destinations: the last word of a background thread that ends with an error.
void writeThreadFailureLine(Error error) noexcept;

// The process-wide standard-error lock. It is re-entrant, so code that holds
// it may log; hold it to keep other threads' lines out of a multi-line write.
[[nodiscard]] std::unique_lock<std::recursive_mutex> lockStandardError() noexcept;

// Where log messages physically go. The process uses the system journal and
// file descriptor 2; tests install their own (see tests/support/LogCapture.h).
class LogBackend {
 public:
  virtual void journal(platform::LogType type, std::string_view category,
                       std::string_view text) noexcept = 0;
  // Called under the standard-error lock, a line in one or more pieces.
  // False on a write error, which ends the line.
  virtual bool writeStandardError(std::string_view bytes) noexcept = 0;

 protected:
  // Not virtual: a backend is never deleted through this interface, and the
  // system backend must outlive every static destructor that might log.
  ~LogBackend() = default;
};

LogBackend& systemLogBackend() noexcept;
LogBackend& logBackend() noexcept;
// Installs `backend` for every thread and returns the one it replaces.
LogBackend& setLogBackend(LogBackend& backend) noexcept;

}  // namespace nimbrel
