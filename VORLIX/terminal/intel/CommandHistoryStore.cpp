/*
 * Keeps the latest finished commands of each pane in memory and announces each new one. start()
 * listens for two notices; a finished command is recorded by a task on the main queue, which joins
 * the notice's exit code and duration with what the tab's runtime, the provenance marks and the
 * screen tell. A closed pane's records are dropped by a task on the same queue. Lookups return
 * copies, and setAnomalies() completes a record later, by its id. Nothing here takes a lock, so
 * callers must not run at the same time as those tasks.
 */
#include "terminal/intel/CommandHistoryStore.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "base/UserCharacters.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/intel/CommandErrorExtractor.h"
#include "terminal/intel/CommandProvenanceTracker.h"
#include "terminal/runtime/TabRuntimeRegistry.h"

namespace vorlix {
namespace {

// A negative limit means none: cast as it is, -1 would become a huge count and let everything
// through.
std::size_t countOf(std::int64_t limit) { return limit < 0 ? 0 : static_cast<std::size_t>(limit); }

// The bridge posts both notices with the pane as sender; held weakly, the
// pane may go before the task that needs it runs.
std::weak_ptr<SurfaceViewModel> paneOf(const Notification& notice) {
  // The cast below is unchecked, so only notices whose sender is a pane may come here.
  if (notice.sender == nullptr) return {};
  // Senders are handed on as const; the store reads the pane's caches,
  // which fill as they are read.
  auto* const pane = const_cast<SurfaceViewModel*>(static_cast<const SurfaceViewModel*>(notice.sender));
  return pane->weak_from_this();
}

std::int64_t exitCodeOf(const UserInfo& info) {
  // The code may be stored as either integer type, so both are tried. With neither there it counts
  // as 0, a success.
  if (const std::optional<int> code = info.get<int>(UserInfoKeys::exitCode)) return *code;
  return info.get<std::int64_t>(UserInfoKeys::exitCode).value_or(0);
}

}  // namespace

CommandHistoryStore::CommandHistoryStore(CommandProvenanceTracker* marks)
    : marks_(marks != nullptr ? *marks : CommandProvenanceTracker::shared()) {}

CommandHistoryStore& CommandHistoryStore::shared() {
  // Never released: queued tasks may still name it at exit.
  static CommandHistoryStore* const store = new CommandHistoryStore();
  return *store;
}

void CommandHistoryStore::start() {
  // A second call does nothing; observing twice would record every command twice.
  if (!observers_.tokens().empty()) return;
  observers_.observe(Notifications::commandFinished, nullptr,
                     [this](const Notification& notice) { handleCommandFinished(notice); });
  observers_.observe(Notifications::closeSurface, nullptr,
                     [this](const Notification& notice) { handleSurfaceClosed(notice); });
}

void CommandHistoryStore::handleCommandFinished(const Notification& notice) {
  std::weak_ptr<SurfaceViewModel> pane = paneOf(notice);
  if (pane.expired()) return;
  // Read now, since the task runs after the handler has returned and keeps only these values, not
  // the notice. A missing duration becomes 0, which stands for unknown.
  const std::int64_t exitCode = exitCodeOf(notice.userInfo);
  const std::uint64_t durationNs = notice.userInfo.get<std::uint64_t>(UserInfoKeys::durationNs).value_or(0);
  // At the end of the queue, so that handlers of this notice queued before
  // it have run when the record is made.
  MainQueue::shared().post([this, lifeline = std::weak_ptr(lifeline_), pane = std::move(pane), exitCode, durationNs] {
    const std::shared_ptr<SurfaceViewModel> surface = pane.lock();
    // An expired lifeline means the store is gone, so `this` must not be used before this check.
    // The locked pointer keeps the pane alive while the record is made.
    if (lifeline.expired() || surface == nullptr) return;
    recordFinishedCommand(*surface, exitCode, durationNs);
  });
}

void CommandHistoryStore::handleSurfaceClosed(const Notification& notice) {
  const std::shared_ptr<SurfaceViewModel> pane = paneOf(notice).lock();
  if (pane == nullptr) return;
  // Posted and not done at once, so that a command that finished just before is recorded first and
  // then removed with the rest. Erasing right away could let its waiting task create the pane's
  // entry anew. Only the id is taken along, as the pane may be gone by then.
  MainQueue::shared().post([this, lifeline = std::weak_ptr(lifeline_), id = pane->id] {
    if (!lifeline.expired()) by_surface_.erase(id);
  });
}

void CommandHistoryStore::recordFinishedCommand(SurfaceViewModel& surface, std::int64_t exitCode,
                                                std::uint64_t durationNs) {
  const std::shared_ptr<TabRuntime> runtime = TabRuntimeRegistry::shared().runtime(surface.shared_from_this());
  // Used up by every finished command, also one that is dropped.
  const std::optional<CommandProvenanceTracker::Tag> mark = marks_.consume(surface.id);

  // The first source that has a command wins: the runtime's foreground arguments, its last
  // command, then the text kept with the mark.
  std::optional<std::string> command;
  if (runtime != nullptr) command = runtime->foregroundArgv.get();
  if (!command && runtime != nullptr) command = runtime->lastCommand.get();
  if (!command && mark) command = mark->command;

  std::optional<double> duration;
  if (durationNs != 0) {
    // Nanoseconds to seconds: 1,500,000,000 gives 1.5.
    duration = static_cast<double>(durationNs) / 1e9;
  } else if (runtime != nullptr) {
    duration = runtime->lastDuration.get();
  }
  // Nothing worth a record: no duration in the notice, no failure and no command. A duration taken
  // from the runtime doesn't count here, while a failure is recorded even without a command.
  if (durationNs == 0 && exitCode == 0 && !command) return;

  const std::string screen = surface.cachedVisibleContents ? surface.cachedVisibleContents->get() : std::string();
  std::string tail(lastUserCharacters(screen, outputTailCharacters));
  std::vector<StructuredCommandError> errors;
  // Only a failed command is searched, so one that printed "error: x" but exited with 0 has no
  // errors in its record.
  if (exitCode != 0 && !tail.empty()) errors = CommandErrorExtractor::extract(tail, errorsPerRecord);

  CommandRecord record{.id = UUID(),
                       .surfaceId = surface.id,
                       .command = std::move(command),
                       .pwd = surface.pwd.get(),
                       .exitCode = exitCode,
                       .duration = duration,
                       .at = MainQueue::shared().wallNow(),
                       .provenance = mark ? mark->source : CommandProvenance::human,
                       .outputTail = std::move(tail),
                       .errors = std::move(errors),
                       .anomalies = {}};
  // Copied before the record is moved into the list, since the notice below still needs it.
  const UUID recordId = record.id;
  std::vector<CommandRecord>& pane = by_surface_[surface.id];
  pane.push_back(std::move(record));
  // Drops the oldest records from the front, so the list stays in the order of recording.
  if (pane.size() > recordsPerPane) pane.erase(pane.begin(), pane.end() - recordsPerPane);

  // Posted once the record is stored, so an observer can look it up by "record_id" straight away.
  NotificationCenter::shared().post(recordedNotice, &surface,
                                    {{"record_id", recordId.string()},
                                     {"surface_id", surface.id.string()},
                                     {"exit_code", exitCode}});
}

// The newest `limit` records, but oldest first: of five with a limit of 2, the fourth and then the
// fifth. recent() gives the newest first instead.
std::vector<CommandRecord> CommandHistoryStore::records(const UUID& surfaceId, std::int64_t limit) const {
  const auto found = by_surface_.find(surfaceId);
  if (found == by_surface_.end()) return {};
  const std::vector<CommandRecord>& pane = found->second;
  const std::size_t count = std::min(countOf(limit), pane.size());
  return {pane.end() - static_cast<std::ptrdiff_t>(count), pane.end()};
}

std::vector<CommandRecord> CommandHistoryStore::recent(std::int64_t limit) const {
  std::vector<CommandRecord> all;
  for (const auto& [id, pane] : by_surface_) all.insert(all.end(), pane.begin(), pane.end());
  // Stable, so records of the same time keep the order they were gathered in: pane by pane, and
  // oldest first within a pane.
  std::ranges::stable_sort(all, [](const CommandRecord& a, const CommandRecord& b) { return a.at > b.at; });
  // The smaller of the two counts, so this only ever shortens the list.
  all.resize(std::min(countOf(limit), all.size()));
  return all;
}

std::optional<CommandRecord> CommandHistoryStore::lastRecord(const UUID& surfaceId) const {
  const auto found = by_surface_.find(surfaceId);
  if (found == by_surface_.end() || found->second.empty()) return std::nullopt;
  return found->second.back();
}

// Looks through all panes, as the id doesn't tell which one holds the record; setAnomalies() is
// given the pane and searches only there.
std::optional<CommandRecord> CommandHistoryStore::record(const UUID& id) const {
  for (const auto& [surfaceId, pane] : by_surface_) {
    const auto found = std::ranges::find(pane.rbegin(), pane.rend(), id, &CommandRecord::id);
    if (found != pane.rend()) return *found;
  }
  return std::nullopt;
}

void CommandHistoryStore::setAnomalies(std::vector<std::string> anomalies, const UUID& recordId,
                                       const UUID& surfaceId) {
  // An empty list leaves earlier anomalies in place; a filled one replaces them.
  if (anomalies.empty()) return;
  const auto found = by_surface_.find(surfaceId);
  if (found == by_surface_.end()) return;
  std::vector<CommandRecord>& pane = found->second;
  const auto record = std::ranges::find(pane.rbegin(), pane.rend(), recordId, &CommandRecord::id);
  // A record that has since been pushed out by newer ones is passed over silently, like a closed
  // pane above.
  if (record != pane.rend()) record->anomalies = std::move(anomalies);
}

}  // namespace vorlix
