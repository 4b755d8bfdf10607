/*
 * Formats messages and hands them to the installed sink, which one atomic pointer names for all
 * threads. `Logger::write` builds the text, loads the pointer and calls the sink. The default sink
 * settles its destinations at its first message and keeps them. The pointer owns nothing, so a
 * sink must outlive the time it is installed.
 */
#include "base/Logger.h"

#include <errno.h>
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>

#include <fmt/format.h>
#include <systemd/sd-journal.h>

#include "base/BundleIdentifier.h"
#include "base/FileDescriptor.h"
#include "base/LogDestinations.h"

namespace vorlix {

namespace {

int journalPriority(LogLevel level) {
  switch (level) {
    case LogLevel::debug:
      return LOG_DEBUG;
    case LogLevel::info:
      return LOG_INFO;
    case LogLevel::notice:
      return LOG_NOTICE;
    case LogLevel::error:
      return LOG_ERR;
    case LogLevel::fault:
      return LOG_CRIT;
  }
  // Reached only by a value outside the enumerators.
  return LOG_NOTICE;
}

// The precision of a "%.*s" argument.
int printfLength(std::string_view text) { return static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX)); }


class SystemLogSink final : public LogSink {
 public:
  void write(LogLevel level, std::string_view category, std::string_view message) noexcept override {
    // Read once: every later line goes where the first one went.
    static const LogDestinations destinations = parseLogDestinations(variable("VORLIX_LOG"));
    // Also tested once: a journal whose socket appears after the first message is not used by this
    // process.
    static const bool journal_present = ::access("/run/systemd/journal/socket", F_OK) == 0;
    if (destinations.journal && journal_present) {
      // Each field is a printf format followed by its arguments, and the null pointer ends the
      // list. Message and category are views that need not end in a null character, so their
      // lengths go along.
      sd_journal_send("MESSAGE=%.*s", printfLength(message), message.data(), "PRIORITY=%d", journalPriority(level),
                      "SYSLOG_IDENTIFIER=vorlix", "VORLIX_SUBSYSTEM=%s", bundleIdentifier().data(),
                      "VORLIX_CATEGORY=%.*s", printfLength(category), category.data(), nullptr);
    }
    if (destinations.standardError) {
      // `write` is noexcept, so an exception from building the line would end the process; here
      // only the line is lost.
      try {
        // One write per line, so lines of several threads never interleave.
        writeAll(STDERR_FILENO, formatLogLine(level, category, message) + '\n');
      } catch (...) {
      }
    }
  }

 private:
  static std::optional<std::string_view> variable(const char* name) {
    const char* value = std::getenv(name);
    // Keeps an unset variable apart from an empty one, and a string view must not be made from a
    // null pointer.
    if (value == nullptr) return std::nullopt;
    return value;
  }
};

// Trivially destructible, so it stays usable while the process exits.
constinit SystemLogSink system_sink;
// Initialised at compile time, so constructors of static objects can already log.
constinit std::atomic<LogSink*> installed_sink{&system_sink};

}  // namespace

std::string_view logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::debug:
      return "debug";
    case LogLevel::info:
      return "info";
    case LogLevel::notice:
      return "notice";
    case LogLevel::error:
      return "error";
    case LogLevel::fault:
      return "fault";
  }
  return "";
}

std::string formatLogLine(LogLevel level, std::string_view category, std::string_view message) {
  return fmt::format("{} ({}): {}", logLevelName(level), category, message);
}

LogSink& systemLogSink() { return system_sink; }

LogSink& setLogSink(LogSink& sink) { return *installed_sink.exchange(&sink); }

void Logger::write(LogLevel level, fmt::string_view format, fmt::format_args args) const noexcept {
  try {
    // The text lives only until this call returns; a sink that keeps it needs a copy.
    const std::string message = fmt::vformat(format, args);
    installed_sink.load()->write(level, category_, message);
  } catch (...) {
    // A message that cannot be formatted is dropped: logging never fails.
  }
}

}  // namespace vorlix
