#pragma once

// The search over the text of every pane of every terminal window, behind
// the "Search All Tabs" window. A search takes its snapshot of the panes on
// the main thread, matches their lines on the worker pool and publishes the
// whole list on the main thread in one step. A later search does not stop
// an earlier one: the last to finish decides the list. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Published.h"
#include "terminal/search/CrossTabSearchResult.h"

namespace vorlix {

class MainQueue;
class SearchHistory;

class CrossTabSearchModel : public std::enable_shared_from_this<CrossTabSearchModel> {
 public:
  // What a search reaches outside itself; tests replace them.
  struct Services {
    std::function<SurfaceSnapshot()> snapshot;
    // Brings the pane to the user; false when no terminal window holds it.
    std::function<bool(const SurfaceViewModel&)> reveal;
    // Runs the matching away from the main thread.
    std::function<void(std::function<void()>)> runMatching;
    MainQueue* queue = nullptr;
    SearchHistory* history = nullptr;
  };

  static constexpr std::string_view closedPaneMessage = "That pane has closed. Search again to refresh the results.";

  // Over the open windows, the worker pool, the shared main queue and the
  // shared search history.
  static Services liveServices();
  // The history read from `services.history` now.
  static std::shared_ptr<CrossTabSearchModel> make(Services services = liveServices());

  // Every pane of every terminal window, in window order and each window's
  // leaf order (a zoomed tree's hidden panes too), under fresh ids.
  static SurfaceSnapshot snapshotOpenSurfaces();

  // Runs a search for `query` without its surrounding blanks, with the
  // toggles as they are. A blank query only empties the results and the
  // error.
  void search();
  // Brings the result's pane forward, or tells that it has closed (also
  // for a result of an earlier search).
  void reveal(const CrossTabSearchResult& result);
  // Empties the shared history and this model's copy.
  void clearHistory();

  // The field's text, untrimmed.
  Published<std::string> query;
  Published<bool> useRegex;
  Published<bool> caseSensitive;
  Published<std::vector<CrossTabSearchResult>> results;
  Published<bool> isSearching;
  Published<std::optional<std::string>> errorMessage;
  // Newest first.
  Published<std::vector<std::string>> history;

 private:
  explicit CrossTabSearchModel(Services services);

  void publish(std::vector<CrossTabSearchResult> found);

  Services services_;
  SurfaceLookup surface_lookup_;
};

}  // namespace vorlix
