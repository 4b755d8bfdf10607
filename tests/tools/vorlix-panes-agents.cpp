// vorlix-panes' requests over one agent activity detector per pane, each
// pane the first of a window of two panes whose agent is a recorded one,
// on the virtual clock:
//   {"op":"detector","pane":U,"progress":{"state":S,"progress":N} or null,
//    "title":T,"foreground":[command,argv] or null,"cpu":X,
//    "windowAgentStreaming":B,"otherPaneFocused":B}
//     → {"state","reason","surfaceProgress"}: the inputs given, each
//     optional, applied in that order to the pane's detector (made on
//     first use); state is the case name, surfaceProgress the pane's
//     progress report afterwards
//   {"op":"activity","pane":U} → {"state","reason"} as the runtime holds them
//   {"op":"matchesAgentCLI","command":C,"argv":A} → {"value":B}

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "bridge/SurfaceViewModel.h"
#include "terminal/agents/WindowAgentRegistry.h"
#include "terminal/runtime/PaneAgentActivityDetector.h"
#include "terminal/testing/RecordedSidebarPanels.h"
#include "terminal/windows/TerminalController.h"
#include "vorlix-panes.h"

namespace {

using nlohmann::json;
namespace Action = vorlix::Action;
using vorlix::AgentActivityState;
using Detector = vorlix::PaneAgentActivityDetector;

// Position is meaning here: progressFrom turns an index into a ProgressReport::State and
// progressJson indexes by that state, so the names must follow the enum's numbering. "error", at
// index 2, becomes State(2) and is written back from it.
constexpr std::array<std::string_view, 5> progress_states = {"remove", "set", "error", "indeterminate", "pause"};
// Indexed by the numeric value of AgentActivityState in activityJson, so a state added to or moved
// in that enum needs its name at the same position here.
constexpr std::array<std::string_view, 4> activity_states = {"idle", "working", "waitingInput", "error"};

json badRequest(std::string_view message) { return {{"error", {{"code", "bad_request"}, {"message", message}}}}; }

template <class T>
std::optional<T> optionalField(const json& object, const char* key) {
  // A missing key and an explicit null both give nullopt; a value of the wrong type makes get
  // throw instead of passing as absent.
  if (!object.contains(key) || object.at(key).is_null()) return std::nullopt;
  return object.at(key).get<T>();
}

// One pane of the run: its window, the window's other pane and agent, its
// runtime and detector.
struct AgentPane {
  std::shared_ptr<vorlix::TerminalController> controller;
  std::shared_ptr<vorlix::SurfaceViewModel> view;
  std::shared_ptr<vorlix::SurfaceViewModel> other;
  std::shared_ptr<vorlix::testing::RecordedAgentManager> agent;
  std::unique_ptr<vorlix::TabRuntime> runtime;
  // Declared last and so destroyed first, while the runtime and view it was built from still
  // exist.
  std::unique_ptr<Detector> detector;
};

// Reads an array element, where null stands for no text; the caller has already established that
// the element is there.
std::optional<std::string> textOrNone(const json& value) {
  return value.is_null() ? std::nullopt : std::optional(value.get<std::string>());
}

}  // namespace

// The windows' agents of the run, and its panes by id.
struct AgentPanes {
  vorlix::WindowAgentRegistry agents{
      {.notifications = vorlix::NotificationCenter::shared(),
       .backgroundHost = [] -> vorlix::AgentBackgroundChatHost& { return vorlix::AgentBackgroundChatHost::shared(); },
       .chatStore = [] { return nullptr; }}};
  // Declared after the registry, so the panes and their detectors are destroyed before the
  // registry they were built with. Map nodes do not move, which keeps a reference from paneFor
  // good while further panes are added.
  std::map<vorlix::UUID, AgentPane> panes;
};

namespace {

// Builds the whole set of window, split, agent, runtime and detector the first time an id is seen
// and returns the same set afterwards, so inputs add up over the requests for one pane.
AgentPane& paneFor(const vorlix::UUID& id, PanesHarness& harness) {
  if (harness.agentPanes == nullptr) harness.agentPanes = std::make_shared<AgentPanes>();
  vorlix::WindowAgentRegistry& agents = harness.agentPanes->agents;
  // try_emplace leaves an existing entry alone and reports through made whether the entry is new
  // and still has to be filled in.
  const auto [found, made] = harness.agentPanes->panes.try_emplace(id);
  AgentPane& pane = found->second;
  if (made) {
    pane.controller = harness.windows.open();
    pane.view = pane.controller->surfaceTree.get().surfaceAt(0);
    pane.other = pane.controller->newSplit(*pane.view, vorlix::SplitInsertDirection::right);
    // Gives the focus to the first pane whatever the split left focused, so a new pane starts out
    // as it would after otherPaneFocused false.
    pane.controller->focusedSurfaceDidChange(pane.view);
    pane.agent = std::make_shared<vorlix::testing::RecordedAgentManager>(std::nullopt);
    // The agent is registered under its window's view, so the window has to be open by now.
    agents.registerManager(*pane.agent, *harness.windows.viewOf(*pane.controller));
    pane.runtime = std::make_unique<vorlix::TabRuntime>(0, id);
    // Comes last because it takes references to the finished runtime and view, along with the
    // registry that the pane's agent has just joined.
    pane.detector = std::make_unique<Detector>(*pane.runtime, *pane.view,
                                               Detector::Sources{agents, vorlix::NotificationCenter::shared()});
  }
  return pane;
}

std::optional<Action::ProgressReport> progressFrom(const json& value) {
  if (value.is_null()) return std::nullopt;
  const auto state = std::ranges::find(progress_states, value.at("state").get<std::string>());
  if (state == progress_states.end()) throw json::other_error::create(501, "unknown progress state", &value);
  // The offset in the name table is the enum value: "pause" is at offset 4 and gives State(4). The
  // number may be left out or null, which leaves the report without one.
  return Action::ProgressReport{.state = Action::ProgressReport::State(state - progress_states.begin()),
                                .progress = optionalField<std::uint8_t>(value, "progress")};
}

// The reverse of progressFrom: no report gives null, and a report without a number keeps its
// "progress" key with a null value.
json progressJson(const std::optional<Action::ProgressReport>& report) {
  if (!report) return nullptr;
  return {{"state", progress_states[std::size_t(report->state)]},
          {"progress", report->progress ? json(*report->progress) : json()}};
}

// Reads the runtime and not the detector, so "detector" and "activity" answer from the same two
// fields.
json activityJson(const vorlix::TabRuntime& runtime) {
  const std::optional<std::string> reason = runtime.agentActivityReason.get();
  return {{"state", activity_states[std::size_t(runtime.agentActivityState.get())]},
          {"reason", reason ? json(*reason) : json()}};
}

// Tests for the key and not for its value: an absent input keeps what earlier requests set, while
// a null progress or foreground clears it.
void applyInputs(const json& request, AgentPane& pane) {
  if (request.contains("progress")) pane.view->setProgressReport(progressFrom(request.at("progress")));
  if (request.contains("title")) pane.view->titleState.title.set(request.at("title").get<std::string>());
  if (request.contains("foreground")) {
    const json& foreground = request.at("foreground");
    // A null foreground clears both fields. Otherwise both elements must be there, though either
    // may be null: ["node", null] sets the command and clears the argv.
    pane.runtime->foregroundCommand.set(foreground.is_null() ? std::nullopt : textOrNone(foreground.at(0)));
    pane.runtime->foregroundArgv.set(foreground.is_null() ? std::nullopt : textOrNone(foreground.at(1)));
  }
  // The second argument is the memory figure, so giving a CPU value also sets rss to 0.
  if (request.contains("cpu")) pane.runtime->stats.update(request.at("cpu").get<double>(), 0);
  if (request.contains("windowAgentStreaming")) pane.agent->setStreaming(request.at("windowAgentStreaming").get<bool>());
  if (request.contains("otherPaneFocused")) {
    pane.controller->focusedSurfaceDidChange(request.at("otherPaneFocused").get<bool>() ? pane.other : pane.view);
  }
}

}  // namespace

std::optional<json> runAgentRequest(const json& request, PanesHarness& harness) {
  const std::string op = request.at("op").get<std::string>();
  if (op == "matchesAgentCLI") {
    return json{{"value", Detector::matchesAgentCLI(optionalField<std::string>(request, "command"),
                                                    optionalField<std::string>(request, "argv"))}};
  }
  // Checked before "pane" is read, since at() would throw on another handler's request that has no
  // such key.
  if (op != "detector" && op != "activity") return std::nullopt;
  const std::optional<vorlix::UUID> id = vorlix::UUID::fromString(request.at("pane").get<std::string>());
  if (!id) return badRequest("\"pane\" is not a UUID");
  AgentPane& pane = paneFor(*id, harness);
  // Returns before any input is applied, but a pane not seen before has by now been built by
  // paneFor.
  if (op == "activity") return activityJson(*pane.runtime);
  applyInputs(request, pane);
  json answer = activityJson(*pane.runtime);
  answer["surfaceProgress"] = progressJson(pane.view->progressReport.get());
  return answer;
}
