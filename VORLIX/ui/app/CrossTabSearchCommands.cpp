/*
 * Lets a control request open and drive the cross-tab search, and reports its state as JSON. Both
 * sides go through CrossTabSearchController::current(), so they act on whichever controller is
 * current at the time of the call. A request sets toggles, shows the window, sets the toggles
 * again and may then start a search.
 */
#include "ui/app/CrossTabSearchCommands.h"

#include <optional>
#include <string>

#include <QtWidgets/QApplication>

#include "ui/app/ControlCommands.h"
#include "ui/app/TestControl.h"
#include "ui/terminal/search/CrossTabSearchController.h"

namespace vorlix::ui {
namespace {

void setToggles(const Json& request) {
  const std::shared_ptr<CrossTabSearchController> open = CrossTabSearchController::current();
  // With no current controller there is nothing to set yet; the call after show() reaches the new
  // one.
  if (open == nullptr) return;
  // A toggle that is missing or not a boolean leaves the model's value as it is.
  if (const auto regex = request.find("regex"); regex != request.end() && regex->is_boolean()) {
    open->model().useRegex.set(regex->get<bool>());
  }
  if (const auto exact = request.find("caseSensitive"); exact != request.end() && exact->is_boolean()) {
    open->model().caseSensitive.set(exact->get<bool>());
  }
}

void showCrossTabSearch(const Json& request, TestControl::Reply reply) {
  std::optional<std::string> query;
  if (const auto given = request.find("query"); given != request.end()) {
    // Refused before any toggle is set or window shown, so a bad query changes nothing.
    if (!given->is_string()) return reply(failure("query is a string"));
    query = given->get<std::string>();
  }
  // Before an open window searches for the query, and on a new one.
  setToggles(request);
  CrossTabSearchController::show(query);
  setToggles(request);
  if (request.value("search", false)) CrossTabSearchController::current()->model().search();
  reply({{"ok", true}});
}

int openSearchWindows() {
  int open = 0;
  for (const QWidget* const window : QApplication::topLevelWidgets()) {
    // Hidden windows that still exist are not counted.
    if (window->objectName() == QStringLiteral("crossTabSearch") && window->isVisible()) ++open;
  }
  return open;
}

Json readout() {
  const std::shared_ptr<CrossTabSearchController> open = CrossTabSearchController::current();
  // Becomes a JSON null, which tells no controller apart from one with no results.
  if (open == nullptr) return nullptr;
  const CrossTabSearchModel& model = open->model();
  Json results = Json::array();
  for (const CrossTabSearchResult& result : model.results.get()) {
    results.push_back({{"windowTitle", result.windowTitle},
                       {"surfaceTitle", result.surfaceTitle},
                       {"line", result.line},
                       {"text", result.text}});
  }
  const std::optional<std::string>& error = model.errorMessage.get();
  // Counted before the list is moved into the answer, where it would be left empty.
  const std::size_t count = results.size();
  return {{"query", model.query.get()},
          {"useRegex", model.useRegex.get()},
          {"caseSensitive", model.caseSensitive.get()},
          {"results", std::move(results)},
          {"count", count},
          {"error", error ? Json(*error) : Json(nullptr)},
          {"searching", model.isSearching.get()},
          {"windows", openSearchWindows()}};
}

}  // namespace

bool runCrossTabSearchRequest(const Json& request, TestControl::Reply& reply) {
  if (request.value("op", "") != "showCrossTabSearch") return false;
  // The reply is moved only once the operation matches, so after false the caller can still use
  // it.
  showCrossTabSearch(request, std::move(reply));
  return true;
}

void addCrossTabSearchReadout() { TestControl::addStateProvider("crossTabSearch", readout); }

}  // namespace vorlix::ui
