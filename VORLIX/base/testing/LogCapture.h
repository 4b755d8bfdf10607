#pragma once

// Captures the application's log for the life of a test:
//
//   LogCapture captured;
//   Logger{"Defaults"}.error("cannot write {}", path);
//   EXPECT_THAT(captured.lines(), ElementsAre("error (Defaults): cannot write /x"));
//
// The sink it replaces comes back when it goes. Safe to log into from several
// threads; join them before the capture ends.

#include <mutex>
#include <string>
#include <vector>

#include "base/Logger.h"

namespace vorlix::testing {

struct LogEntry {
  LogLevel level;
  std::string category;
  std::string message;

  friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

class LogCapture final : public LogSink {
 public:
  LogCapture() : previous_(setLogSink(*this)) {}
  ~LogCapture() { setLogSink(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void write(LogLevel level, std::string_view category, std::string_view message) noexcept override;

  std::vector<LogEntry> entries() const;
  // Each entry as standard error shows it: "<level> (<category>): <message>".
  std::vector<std::string> lines() const;

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
  // Last: the capture is whole before it is installed.
  LogSink& previous_;
};

// Writes each message to standard error as one line, for death tests, which
// look for them there; installed for the rest of the process.
class StandardErrorSink final : public LogSink {
 public:
  void write(LogLevel level, std::string_view category, std::string_view message) noexcept override;

  static void install();
};

}  // namespace vorlix::testing
