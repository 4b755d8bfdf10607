#pragma once

// For tests: the stand-in event log, installed while it lives, over its own
// defaults on a virtual queue, keeping what it writes until the test takes
// it. Fixtures derive from it, so the log is there before their members and
// still there while they go.

#include <mutex>
#include <utility>
#include <vector>

#include "base/Defaults.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "terminal/StandInEventLog.h"

namespace vorlix::testing {

struct RecordedEventLog {
  RecordedEventLog() { TerminalEventLog::install(&log); }
  ~RecordedEventLog() { TerminalEventLog::install(nullptr); }
  RecordedEventLog(const RecordedEventLog&) = delete;
  RecordedEventLog& operator=(const RecordedEventLog&) = delete;

  // What was written since the last call, once every write was made.
  std::vector<TerminalEventRecord> events() {
    log.drain();
    const std::lock_guard hold(lock);
    return std::exchange(recorded, {});
  }

  ManualMainQueue queue;
  TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
  std::mutex lock;
  std::vector<TerminalEventRecord> recorded;
  StandInEventLog log{defaults, [this](TerminalEventRecord record) {
                        const std::lock_guard hold(lock);
                        recorded.push_back(std::move(record));
                      }};
};

}  // namespace vorlix::testing
