/*
 * Keeps log messages in memory for tests to compare, or prints them to standard error. Messages
 * arrive as views and are copied under the mutex.
 */
#include "base/testing/LogCapture.h"

#include <cstdio>

namespace vorlix::testing {

void LogCapture::write(LogLevel level, std::string_view category, std::string_view message) noexcept {
  const std::lock_guard lock(mutex_);
  entries_.push_back({level, std::string(category), std::string(message)});
}

std::vector<LogEntry> LogCapture::entries() const {
  const std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> LogCapture::lines() const {
  std::vector<std::string> lines;
  // `entries()` returns a copy, so the formatting runs without the mutex and logging threads are
  // not held up.
  for (const LogEntry& entry : entries()) lines.push_back(formatLogLine(entry.level, entry.category, entry.message));
  return lines;
}

void StandardErrorSink::write(LogLevel level, std::string_view category, std::string_view message) noexcept {
  std::fprintf(stderr, "%s\n", formatLogLine(level, category, message).c_str());
  std::fflush(stderr);
}

void StandardErrorSink::install() {
  // Static, so the installed sink stays valid after this function returns.
  static StandardErrorSink sink;
  setLogSink(sink);
}

}  // namespace vorlix::testing
