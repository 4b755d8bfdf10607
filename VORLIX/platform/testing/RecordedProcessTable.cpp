/*
 * Answers process queries from a fixed list of entries and lets a test hold listings back. Both
 * kinds of listing go through startListing, which counts them and may block; opening a process and
 * signalling do not wait. The entries are read without the mutex because nothing here changes them
 * after construction.
 */
#include "platform/testing/RecordedProcessTable.h"

namespace vorlix::testing {
namespace {

class RecordedProcess final : public ProcessTable::Process {
 public:
  explicit RecordedProcess(const RecordedProcessTable::Entry& entry) : entry_(entry) {}

  std::optional<TaskInfo> taskInfo() const override { return entry_.task; }
  std::optional<ArgumentArea> argumentArea() const override { return entry_.arguments; }

 private:
  // Refers to the table's own entry, so an opened process must not outlive the table.
  const RecordedProcessTable::Entry& entry_;
};

}  // namespace

void RecordedProcessTable::startListing() const {
  std::unique_lock lock(mutex_);
  // Counted before the wait, so a test can see that a held listing has begun.
  ++started_;
  if (holding_) {
    // Each listing uses up one release. Releases are counted, so one given before the listing
    // arrives still lets it through.
    released_.wait(lock, [this] { return releases_ > 0; });
    --releases_;
  }
}

std::vector<ProcessPair> RecordedProcessTable::listProcesses() const {
  startListing();
  std::vector<ProcessPair> pairs;
  for (const Entry& entry : entries_) pairs.push_back({entry.pid, entry.ppid});
  return pairs;
}

std::optional<std::vector<std::int32_t>> RecordedProcessTable::children(std::int32_t pid) const {
  startListing();
  std::vector<std::int32_t> found;
  for (const Entry& entry : entries_) {
    // An entry that is its own parent is not listed as its own child.
    if (entry.ppid == pid && entry.pid != pid) found.push_back(entry.pid);
  }
  return found;
}

std::unique_ptr<ProcessTable::Process> RecordedProcessTable::open(std::int32_t pid) const {
  for (const Entry& entry : entries_) {
    if (entry.pid == pid && entry.task) return std::make_unique<RecordedProcess>(entry);
  }
  return nullptr;
}

void RecordedProcessTable::signal(std::int32_t pid, int signal) const {
  const std::lock_guard lock(mutex_);
  signals_.emplace_back(pid, signal);
}

std::vector<std::pair<std::int32_t, int>> RecordedProcessTable::signals() const {
  const std::lock_guard lock(mutex_);
  return signals_;
}

void RecordedProcessTable::holdListings() {
  const std::lock_guard lock(mutex_);
  holding_ = true;
}

void RecordedProcessTable::releaseListing() {
  {
    const std::lock_guard lock(mutex_);
    ++releases_;
  }
  released_.notify_all();
}

std::size_t RecordedProcessTable::listingsStarted() const {
  const std::lock_guard lock(mutex_);
  return started_;
}

}  // namespace vorlix::testing
