/*
 * A search goes from cheap to costly: a blank query ends at once, an expression that does not
 * compile ends before any pane is read, and what remains takes a snapshot and hands it to a
 * worker. The worker touches only its own copies and posts the finished list back to the queue.
 * The pane lookup stays behind on the main thread and belongs to the latest snapshot, which is why
 * reveal can fail for results of an earlier search.
 */
#include "terminal/search/CrossTabSearchModel.h"

#include <utility>

#include "base/MainQueue.h"
#include "base/ProcessUtilities.h"
#include "bridge/SearchHistory.h"
#include "terminal/search/LineMatcher.h"
#include "terminal/search/SearchText.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

// One pass over each pane's lines, in snapshot order; away from the main
// thread, over the task's own copies.
std::vector<CrossTabSearchResult> matchingLines(const std::vector<SurfaceSnapshotInput>& inputs,
                                                LineMatcher& matcher) {
  std::vector<CrossTabSearchResult> found;
  for (const SurfaceSnapshotInput& input : inputs) {
    std::int64_t number = 0;
    for (const std::string_view line : textLines(input.content)) {
      // Counted before the match test, so that lines without a match still move the number on. The
      // count starts again for each pane.
      ++number;
      if (!matcher.matches(line)) continue;
      // The view points into the input's text, which goes away with the task, so the result needs
      // its own copy.
      found.push_back({UUID(), input.surfaceID, input.windowTitle, input.surfaceTitle, number, std::string(line)});
    }
  }
  return found;
}

}  // namespace

CrossTabSearchModel::Services CrossTabSearchModel::liveServices() {
  return {.snapshot = snapshotOpenSurfaces,
          .reveal = BaseTerminalController::revealSurface,
          .runMatching = [](std::function<void()> work) { runOnGlobalQueue(Qos::userInitiated, std::move(work)); },
          .queue = &MainQueue::shared(),
          .history = SearchHistory::shared()};
}

// The constructor is private, which rules out make_shared. A shared owner is required, because
// search calls shared_from_this.
std::shared_ptr<CrossTabSearchModel> CrossTabSearchModel::make(Services services) {
  return std::shared_ptr<CrossTabSearchModel>(new CrossTabSearchModel(std::move(services)));
}

// The history is read from the parameter before the parameter is moved; the members are declared
// in that order too.
CrossTabSearchModel::CrossTabSearchModel(Services services)
    : history(services.history != nullptr ? services.history->entries() : std::vector<std::string>{}),
      services_(std::move(services)) {}

void CrossTabSearchModel::search() {
  const std::string pattern(trimmedQuery(query.get()));
  if (pattern.empty()) {
    results.set({});
    errorMessage.set(std::nullopt);
    return;
  }
  // Recorded before the pattern is compiled, so a faulty expression can be recalled from the
  // history and corrected.
  if (services_.history != nullptr) {
    services_.history->record(pattern);
    history.set(services_.history->entries());
  }
  errorMessage.set(std::nullopt);
  isSearching.set(true);
  std::expected<LineMatcher, std::string> matcher = LineMatcher::make(pattern, useRegex.get(), caseSensitive.get());
  if (!matcher) {
    errorMessage.set(std::move(matcher.error()));
    isSearching.set(false);
    results.set({});
    return;
  }
  SurfaceSnapshot snapshot = services_.snapshot();
  // Replaces the previous lookup at once, before the new results exist; ids from older snapshots
  // can no longer be resolved.
  surface_lookup_ = std::move(snapshot.lookup);
  // The model travels in the task and comes back to the main thread with
  // the results, so that it is never let go of elsewhere.
  services_.runMatching([self = shared_from_this(), inputs = std::move(snapshot.inputs),
                         matcher = std::make_shared<LineMatcher>(std::move(*matcher))]() mutable {
    std::vector<CrossTabSearchResult> found = matchingLines(inputs, *matcher);
    // Taken before self is moved into the posted task, since self is null after the move.
    MainQueue& queue = *self->services_.queue;
    queue.post([self = std::move(self), found = std::move(found)]() mutable { self->publish(std::move(found)); });
  });
}

void CrossTabSearchModel::publish(std::vector<CrossTabSearchResult> found) {
  // The list is set first, so that whoever waits for isSearching to turn false finds it in place.
  results.set(std::move(found));
  isSearching.set(false);
}

void CrossTabSearchModel::reveal(const CrossTabSearchResult& result) {
  const auto entry = surface_lookup_.find(result.surfaceID);
  // A pane that is gone and an id from an older snapshot both give null here. A living pane that
  // no window holds fails in the call below, with the same message.
  const std::shared_ptr<SurfaceViewModel> pane = entry != surface_lookup_.end() ? entry->second.lock() : nullptr;
  if (pane != nullptr && services_.reveal(*pane)) {
    errorMessage.set(std::nullopt);
    return;
  }
  errorMessage.set(std::string(closedPaneMessage));
}

void CrossTabSearchModel::clearHistory() {
  if (services_.history != nullptr) services_.history->clear();
  history.set({});
}

}  // namespace vorlix
