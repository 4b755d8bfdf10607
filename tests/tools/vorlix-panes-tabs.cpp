// vorlix-panes' requests over tab-level state: the pure folds of a tab's
// pane activity, the pinned tabs in "pins.json" under the data folder and
// the archived tabs in the user defaults, with the application's undo.
//   {"op":"summarize","states":[{agentState,agentReason,foregroundStartedAt,
//     looksInteractiveIdle,hasUnreadOutput,isDirty,lastExitCode}…],
//     "focused":I} → the summary without "manifestSurfaceId"; states are
//     named "idle", "working", "waiting", "error", dates are ISO-8601 text,
//     every key but agentState may be left out, "focused" may be null
//   {"op":"chooseManifestPane","panes":[{surfaceId,flagged,hasLiveProgress,
//     renderable}…],"focused":I} → {"id":U or null}
//   {"op":"pin","name":N,"folder":F,"title":T}, {"op":"unpin","id":U},
//     {"op":"pins"} → {"pins":[…]} in their file form, once every queued
//     write has reached the file; "folder" and "title" may be left out
//   {"op":"archive","name":N,"folder":F} → the new record in its stored form
//   {"op":"archives"} → {"archives":[…]}
//   {"op":"deleteArchive","id":U} → {"deleted":B}
//   {"op":"undo"}, {"op":"redo"} → {"performed":B,"archives":[…]}

#include <optional>
#include <string>
#include <vector>

#include "base/UndoManager.h"
#include "terminal/runtime/TabPaneActivityJson.h"
#include "terminal/tabs/ArchiveStore.h"
#include "terminal/tabs/TabPinStore.h"
#include "vorlix-panes.h"

namespace {

using nlohmann::json;
using vorlix::TabPaneActivity;

// The nested braces become objects because each inner list is a pair that starts with a string.
// The result is an ordinary answer, so a refused request counts as handled and is not offered to
// the next group.
json badRequest(std::string_view message) { return {{"error", {{"code", "bad_request"}, {"message", message}}}}; }

// A missing key and an explicit null both give none. A value of the wrong type throws a json
// exception instead, which the caller in vorlix-panes.cpp turns into a bad_request answer.
template <class T>
std::optional<T> optionalField(const json& object, const char* key) {
  if (!object.contains(key) || object.at(key).is_null()) return std::nullopt;
  return object.at(key).get<T>();
}

// Finds the state by comparing the name with agentActivityName of each listed state, so the
// spellings are not repeated here. A state left out of this list is refused even if it has a name.
std::optional<vorlix::AgentActivityState> agentStateNamed(const std::string& name) {
  using State = vorlix::AgentActivityState;
  for (const State state : {State::idle, State::working, State::waitingInput, State::error}) {
    if (vorlix::agentActivityName(state) == name) return state;
  }
  return std::nullopt;
}

// None stands for no focused pane. The index counts positions in the request's own "states" or
// "panes" array, whose order the loops below keep.
std::optional<std::size_t> focusedIndex(const json& request) {
  return optionalField<std::size_t>(request, "focused");
}

json summarize(const json& request) {
  std::vector<TabPaneActivity::PaneState> states;
  for (const json& object : request.at("states")) {
    // Read with at(), so a state without this key throws, while an unknown name is refused by the
    // check below.
    const std::optional<vorlix::AgentActivityState> agent = agentStateNamed(object.at("agentState").get<std::string>());
    if (!agent) return badRequest("\"agentState\" is not idle, working, waiting or error");
    std::optional<vorlix::Date> started;
    if (const std::optional<std::string> text = optionalField<std::string>(object, "foregroundStartedAt")) {
      // Text that does not parse is refused rather than taken as a left-out date; otherwise a
      // typing error in a test would pass as a pane with no start time.
      started = vorlix::Date::parseIso8601(*text);
      if (!started) return badRequest("\"foregroundStartedAt\" is not an ISO-8601 date");
    }
    // The flags default to false only when their key is missing: value() throws on an explicit
    // null, whereas the optionalField members accept one.
    states.push_back({.agentState = *agent,
                      .agentReason = optionalField<std::string>(object, "agentReason"),
                      .foregroundStartedAt = started,
                      .looksInteractiveIdle = object.value("looksInteractiveIdle", false),
                      .hasUnreadOutput = object.value("hasUnreadOutput", false),
                      .isDirty = object.value("isDirty", false),
                      .lastExitCode = optionalField<std::int32_t>(object, "lastExitCode")});
  }
  // The states built above set no surface id, so that key is taken out of the summary. Erasing by
  // key does nothing when the key is absent.
  json summary = vorlix::tabActivitySummaryJson(TabPaneActivity::summarize(states, focusedIndex(request)));
  summary.erase("manifestSurfaceId");
  return summary;
}

json chooseManifestPane(const json& request) {
  std::vector<TabPaneActivity::ManifestPane> panes;
  for (const json& object : request.at("panes")) {
    const std::optional<vorlix::UUID> id = vorlix::UUID::fromString(object.at("surfaceId").get<std::string>());
    if (!id) return badRequest("\"surfaceId\" is not a UUID");
    panes.push_back({.surfaceId = *id,
                     .flagged = object.value("flagged", false),
                     .hasLiveProgress = object.value("hasLiveProgress", false),
                     .renderable = object.value("renderable", false)});
  }
  const std::optional<vorlix::UUID> chosen = TabPaneActivity::chooseManifestPane(panes, focusedIndex(request));
  // Both branches are wrapped in json to share a type; the empty json() prints as null when no
  // pane was chosen.
  return {{"id", chosen ? json(chosen->string()) : json()}};
}

// The wait comes before the answer is built, so a test can open the file as soon as it has read
// the answer. The list itself is taken from the store, not read back from the file.
json pinsJson(vorlix::TabPinStore& store) {
  store.waitForSaves();
  return {{"pins", store.pins.get()}};
}

json archivesJson() { return {{"archives", vorlix::ArchiveStore::shared().archives.get()}}; }

// None means text that is not a UUID, which callers must answer themselves; a missing or
// non-string id throws.
std::optional<vorlix::UUID> requestId(const json& request) {
  return vorlix::UUID::fromString(request.at("id").get<std::string>());
}

// None means the operation is not about pins, so the archive requests get their turn. A bad id is
// still an answer and stops the search.
std::optional<json> runPinRequest(const std::string& op, const json& request) {
  vorlix::TabPinStore& store = vorlix::TabPinStore::shared();
  if (op == "pin") {
    store.pin(request.at("name").get<std::string>(), optionalField<std::string>(request, "folder"),
              optionalField<std::string>(request, "title"));
  } else if (op == "unpin") {
    const std::optional<vorlix::UUID> id = requestId(request);
    if (!id) return badRequest("\"id\" is not a UUID");
    store.unpin(*id);
  } else if (op != "pins") {
    return std::nullopt;
  }
  return pinsJson(store);
}

std::optional<json> runArchiveRequest(const std::string& op, const json& request, PanesHarness& harness) {
  vorlix::ArchiveStore& store = vorlix::ArchiveStore::shared();
  vorlix::UndoManager& undo = harness.application.undoManager();
  if (op == "archive") {
    return json(store.archive(request.at("name").get<std::string>(), optionalField<std::string>(request, "folder")));
  }
  if (op == "archives") return archivesJson();
  if (op == "deleteArchive") {
    const std::optional<vorlix::UUID> id = requestId(request);
    if (!id) return badRequest("\"id\" is not a UUID");
    return json{{"deleted", store.deleteArchive(*id)}};
  }
  // Only undo and redo remain below this line. None here ends the tab group's search and lets the
  // next request group try.
  if (op != "undo" && op != "redo") return std::nullopt;
  // Asked before acting, since undoing changes what canUndo and canRedo report. With nothing to
  // undo, the answer has "performed" false and the list as it stands.
  const bool performed = op == "undo" ? undo.canUndo() : undo.canRedo();
  if (performed) op == "undo" ? undo.undo() : undo.redo();
  // Read after the undo or redo, so that the list shows its effect.
  json answer = archivesJson();
  answer["performed"] = performed;
  return answer;
}

}  // namespace

// The two folds need no store and are tried first. For "archives", runPinRequest gives none and
// runArchiveRequest answers; for an operation neither knows, none reaches the caller, which goes
// on to its next group.
std::optional<json> runTabRequest(const json& request, PanesHarness& harness) {
  const std::string op = request.at("op").get<std::string>();
  if (op == "summarize") return summarize(request);
  if (op == "chooseManifestPane") return chooseManifestPane(request);
  if (std::optional<json> answered = runPinRequest(op, request)) return answered;
  return runArchiveRequest(op, request, harness);
}
