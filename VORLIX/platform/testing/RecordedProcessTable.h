#pragma once

// The ProcessTable of tests: serves a recorded table. A process listed
// without a task record has ended since the table was read; one without an
// argument area refuses that query. Signals are recorded, never sent.
// Listings can be held, so that a test decides when each one ends.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ProcessTable.h"

namespace vorlix::testing {

class RecordedProcessTable final : public ProcessTable {
 public:
  struct Entry {
    std::int32_t pid = 0;
    std::int32_t ppid = 0;
    std::optional<TaskInfo> task = std::nullopt;
    std::optional<ArgumentArea> arguments = std::nullopt;
  };

  explicit RecordedProcessTable(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  std::vector<ProcessPair> listProcesses() const override;
  // From the entries' parents; held as listings are.
  std::optional<std::vector<std::int32_t>> children(std::int32_t pid) const override;
  std::unique_ptr<Process> open(std::int32_t pid) const override;
  void signal(std::int32_t pid, int signal) const override;

  // (pid, signal) of every signal asked for, in order.
  std::vector<std::pair<std::int32_t, int>> signals() const;

  // From now on every listing (of the table or of a process's children)
  // waits for a release of its own.
  void holdListings();
  void releaseListing();
  // Listings that have started, held or not.
  std::size_t listingsStarted() const;

 private:
  void startListing() const;

  std::vector<Entry> entries_;
  mutable std::mutex mutex_;
  mutable std::condition_variable released_;
  bool holding_ = false;
  mutable std::size_t releases_ = 0;
  mutable std::size_t started_ = 0;
  mutable std::vector<std::pair<std::int32_t, int>> signals_;
};

}  // namespace vorlix::testing
