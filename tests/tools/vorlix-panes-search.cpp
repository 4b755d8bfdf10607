// vorlix-panes' requests of the search history and the search over all
// tabs, over fake panes.

#include <memory>
#include <string>
#include <vector>

#include "base/Defaults.h"
#include "terminal/search/CrossTabSearchModel.h"
#include "terminal/search/SearchHistoryStore.h"
#include "vorlix-panes.h"

namespace {

using nlohmann::json;
using vorlix::CrossTabSearchModel;
using vorlix::SearchHistoryStore;

struct FakePane {
  std::string window;
  std::string title;
  std::string text;
};

// Built at the first call and kept for the whole process: setPanes fills the list in one request
// and snapshotOfFakes reads it in later ones.
std::vector<FakePane>& fakePanes() {
  static std::vector<FakePane> panes;
  return panes;
}

// Stands in for the model's snapshot service, so a search covers the declared panes, in the order
// they were declared.
vorlix::SurfaceSnapshot snapshotOfFakes() {
  vorlix::SurfaceSnapshot snapshot;
  for (const FakePane& pane : fakePanes()) snapshot.inputs.push_back({vorlix::UUID(), pane.window, pane.title, pane.text});
  return snapshot;
}

// One store over the standard defaults serves the history requests and the search model alike, so
// each sees what the other changed.
SearchHistoryStore& history() {
  static SearchHistoryStore store(vorlix::Defaults::standard());
  return store;
}

json entries() { return {{"entries", history().entries()}}; }

json setPanes(const json& request) {
  std::vector<FakePane>& panes = fakePanes();
  // Each request replaces the whole set, so an empty list leaves nothing to search.
  panes.clear();
  for (const json& pane : request.at("panes")) {
    panes.push_back({pane.value("window", ""), pane.value("title", ""), pane.value("text", "")});
  }
  return {{"ok", true}};
}

json search(const json& request, PanesHarness& harness) {
  // Starts from the live services and replaces three of them; whatever else the structure holds
  // stays live.
  CrossTabSearchModel::Services services = CrossTabSearchModel::liveServices();
  services.snapshot = snapshotOfFakes;
  services.queue = &harness.queue;
  services.history = &history();
  // A new model per request keeps the query, options and results of one search out of the next;
  // the shared history carries over.
  const std::shared_ptr<CrossTabSearchModel> model = CrossTabSearchModel::make(std::move(services));
  model->query.set(request.at("query").get<std::string>());
  model->useRegex.set(request.value("regex", false));
  model->caseSensitive.set(request.value("caseSensitive", false));
  model->search();
  // Drives the virtual queue until the model reports that it has finished; the results, error and
  // history are read only after that.
  harness.queue.runUntil([&model] { return !model->isSearching.get(); });
  json results = json::array();
  for (const vorlix::CrossTabSearchResult& result : model->results.get()) {
    results.push_back({{"windowTitle", result.windowTitle},
                       {"surfaceTitle", result.surfaceTitle},
                       {"line", result.line},
                       {"text", result.text}});
  }
  const std::optional<std::string>& error = model->errorMessage.get();
  return {{"results", std::move(results)},
          {"error", error ? json(*error) : json(nullptr)},
          {"history", model->history.get()}};
}

}  // namespace

std::optional<json> runSearchRequest(const json& request, PanesHarness& harness) {
  const std::string op = request.at("op").get<std::string>();
  if (op == "searchHistory") {
    // Recording is optional, and the list is read afterwards, so the answer already reflects the
    // new query.
    if (const auto query = request.find("record"); query != request.end()) history().record(query->get<std::string>());
    return entries();
  }
  if (op == "searchHistoryClear") {
    history().clear();
    return entries();
  }
  if (op == "crossTabPanes") return setPanes(request);
  if (op == "crossTabSearch") return search(request, harness);
  return std::nullopt;
}
