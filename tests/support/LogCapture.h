#pragma once

// Captures the core's log for the life of a test:
//
//   LogCapture captured;  // standard error and journal on
//   log(Level::warning, "osc", "bad value={}", 7);
//   EXPECT_THAT(captured.lines(), ElementsAre("warning(osc): bad value=7"));
//
// On destruction the previous backend and destinations come back. Safe to log
// into from several threads; join them before the capture ends.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace nimbrel::testing {

struct JournalEntry {
  platform::LogType type;
  std::string category;
  std::string text;

  friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

void PrintTo(const JournalEntry& entry, std::ostream* out);

class LogCapture {
 public:
  explicit LogCapture(LogDestinations destinations = {.stderr_ = true, .journal = true});
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The complete standard-error lines, without their line feeds.
  std::vector<std::string> lines() const;
  // Everything written to standard error, byte for byte.
  std::string standardError() const;
  std::vector<JournalEntry> journal() const;
  // Forgets what was captured so far.
  void clear();

 private:
  class Backend;

  std::unique_ptr<Backend> backend_;
  LogBackend& previous_backend_;
  LogDestinations previous_destinations_;
};

}  // namespace nimbrel::testing
