// vorlix-agent-tools' requests on terminal panes as the tools see them.
// Pane ids are UUID text in either case.
//   {"op":"stagedLines","guard":"holding"?,"steps":[{"do":"append","pane",
//     "text"}|{"do":"take","pane"}|{"do":"clear","pane"}|{"do":"twoKeyReason",
//     "tool","input","projectId"?}|{"do":"candidates","pane"?,"text"}|
//     {"do":"needsDeferredEnter","text"}…]} → {"steps":[{"value":…}…]}: per
//     step the taken line or null, the candidate list, the reason or null,
//     the Boolean, null for the others; "input" is an object or its JSON
//     text; "guard" "holding" installs a branch guard that holds
//     irreversible commands back for the steps (the stand-in otherwise).
//     The staged lines live as long as the process.
//   {"op":"keepLastLines","vt":base64,"cols","rows","lines","cursorX",
//     "cursorY","cursorVisible","n"} → the record cut to its last n lines,
//     in the same members
//   {"op":"sent","paneId"} → {"sent":[{"text":S}|{"key":S,"action":S,
//     "text":S|null,"mods":N}…]}: what the pane's core surface was sent since
//     the last such request, in order
//   {"op":"readScreenVT","paneId","scope":"visible"|"full"} → the members
//     of read_terminal's "vt" payload; "This pane can't be read as VT." as
//     the error of a pane that cannot be read
//   {"op":"screen","paneId"} → {"text"}: the pane's visible text
//   {"op":"setReadOnly","paneId","on":B} → {}
//   {"op":"setCommandRules","deny":[S…],"allow":[S…]} → {}: from then on a
//     command holding one of the "deny" texts and none of the "allow" texts
//     is denied with "Blocked by command rule: " and the text; a command
//     holding an "allow" text is allowed

#include <algorithm>
#include <map>
#include <span>

#include "agent/safety/guards/AgentBranchGuard.h"
#include "agent/safety/guards/AgentCommandRules.h"
#include "agent/tools/AgentToolRunner.h"
#include "agent/tools/terminal/SurfaceTerminalPane.h"
#include "base/Base64.h"
#include "bridge/InputKeys.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/manifest/FindSurfaceByID.h"
#include "terminal/windows/TerminalController.h"
#include "vorlix-agent-tools.h"

namespace {

using nlohmann::json;
using vorlix::AgentToolRunner;
using vorlix::UUID;

UUID paneIdOf(const json& text) {
  const std::optional<UUID> id = UUID::fromString(text.get<std::string>());
  if (!id) throw BadRequest(text.get<std::string>() + " is not a UUID");
  return *id;
}

json orNull(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

class HoldingBranchGuard final : public vorlix::AgentBranchGuard {
 public:
  bool holdsIrreversibleCommands() const override { return true; }
};

json stagedLineStep(const json& step) {
  const std::string what = step.at("do").get<std::string>();
  if (what == "append") {
    AgentToolRunner::appendStagedText(step.at("text").get<std::string>(), paneIdOf(step.at("pane")));
    return nullptr;
  }
  if (what == "take") return orNull(AgentToolRunner::takeStagedLine(paneIdOf(step.at("pane"))));
  if (what == "clear") {
    AgentToolRunner::clearStagedLine(paneIdOf(step.at("pane")));
    return nullptr;
  }
  if (what == "twoKeyReason") {
    const json& input = step.at("input");
    const std::optional<UUID> project =
        step.contains("projectId") && !step["projectId"].is_null() ? std::optional(paneIdOf(step["projectId"]))
                                                                   : std::nullopt;
    return orNull(AgentToolRunner::stagedLineTwoKeyReason(
        step.at("tool").get<std::string>(), input.is_string() ? input.get<std::string>() : input.dump(), project));
  }
  if (what == "candidates") {
    const std::optional<std::string> pane =
        step.contains("pane") && !step["pane"].is_null() ? std::optional(step["pane"].get<std::string>()) : std::nullopt;
    return AgentToolRunner::stagedLineCandidates(pane, step.at("text").get<std::string>());
  }
  if (what == "needsDeferredEnter") return AgentToolRunner::needsDeferredEnter(step.at("text").get<std::string>());
  throw BadRequest("no step " + what);
}

json stagedLines(const json& request) {
  HoldingBranchGuard guard;
  const bool holding = request.value("guard", std::string()) == "holding";
  if (holding) vorlix::AgentBranchGuard::install(&guard);
  json values = json::array();
  try {
    for (const json& step : request.at("steps")) values.push_back({{"value", stagedLineStep(step)}});
  } catch (...) {
    if (holding) vorlix::AgentBranchGuard::install(nullptr);
    throw;
  }
  if (holding) vorlix::AgentBranchGuard::install(nullptr);
  return {{"steps", std::move(values)}};
}

json screenRecord(const vorlix::TerminalScreenVT& screen) {
  const auto* const bytes = reinterpret_cast<const std::uint8_t*>(screen.vt.data());
  return {{"vt", vorlix::base64Encode(std::span(bytes, screen.vt.size()))},
          {"cols", screen.cols},
          {"rows", screen.rows},
          {"lines", screen.lines},
          {"cursorX", screen.cursorX},
          {"cursorY", screen.cursorY},
          {"cursorVisible", screen.cursorVisible}};
}

json keepLastLines(const json& request) {
  const std::optional<std::vector<std::uint8_t>> bytes = vorlix::base64Decode(request.at("vt").get<std::string>());
  if (!bytes) throw BadRequest("vt is not base64");
  const vorlix::TerminalScreenVT screen{.vt = std::string(bytes->begin(), bytes->end()),
                                        .cols = request.at("cols").get<int>(),
                                        .rows = request.at("rows").get<int>(),
                                        .lines = request.at("lines").get<int>(),
                                        .cursorX = request.at("cursorX").get<int>(),
                                        .cursorY = request.at("cursorY").get<int>(),
                                        .cursorVisible = request.at("cursorVisible").get<bool>()};
  return screenRecord(screen.keepingLastLines(request.at("n").get<int>()));
}

std::shared_ptr<vorlix::SurfaceViewModel> livePane(const json& request) {
  std::shared_ptr<vorlix::SurfaceViewModel> pane = vorlix::findSurfaceByID(paneIdOf(request.at("paneId")));
  if (!pane) throw BadRequest("no pane " + request.at("paneId").get<std::string>());
  return pane;
}

json sentEntry(const vorlix::testing::PaneInputRecorder::Sent& sent) {
  if (const auto* text = std::get_if<std::string>(&sent)) return {{"text", *text}};
  const auto& event = std::get<vorlix::Input::KeyEvent>(sent);
  const std::optional<vorlix::Input::Key> key = vorlix::Input::keyForKeyCode(event.keycode);
  return {{"key", key ? json(std::string(vorlix::Input::rawName(*key))) : json(nullptr)},
          {"action", std::string(vorlix::Input::rawName(event.action))},
          {"text", orNull(event.text)},
          {"mods", event.mods.rawValue}};
}

json sent(const json& request, ToolsDesktop& desktop) {
  const std::shared_ptr<vorlix::SurfaceViewModel> pane = livePane(request);
  json entries = json::array();
  if (const auto recorder = desktop.paneInput.find(pane->id); recorder != desktop.paneInput.end()) {
    for (const auto& entry : recorder->second->take()) entries.push_back(sentEntry(entry));
  }
  return {{"sent", std::move(entries)}};
}

json readScreenVT(const json& request) {
  vorlix::SurfaceTerminalPane pane(livePane(request));
  const std::string scope = request.value("scope", std::string("visible"));
  if (scope != "visible" && scope != "full") throw BadRequest("scope is visible or full");
  const std::optional<vorlix::TerminalScreenVT> screen = pane.readScreenVT(scope == "full");
  if (!screen) throw BadRequest(vorlix::unreadableAsVTMessage);
  return screen->payload();
}

json screen(const json& request) {
  return {{"text", vorlix::SurfaceTerminalPane(livePane(request)).visibleContents().value_or("")}};
}

json setReadOnly(const json& request) {
  livePane(request)->readonly.set(request.at("on").get<bool>());
  return json::object();
}

// Rules by plain text, allow before deny.
class TextCommandRules final : public vorlix::AgentCommandRules {
 public:
  ~TextCommandRules() override { install(nullptr); }

  std::optional<Decision> check(const std::string& toolName, const std::string& inputJSON,
                                const std::optional<UUID>&) override {
    const std::optional<std::string> command = commandText(toolName, inputJSON);
    if (!command) return std::nullopt;
    const auto held = [&](const std::string& text) { return command->find(text) != std::string::npos; };
    if (std::ranges::any_of(allow, held)) return Decision{.verdict = Verdict::allow, .message = ""};
    const auto denied = std::ranges::find_if(deny, held);
    if (denied == deny.end()) return std::nullopt;
    return Decision{.verdict = Verdict::deny, .message = "Blocked by command rule: " + *denied};
  }

  std::vector<std::string> deny, allow;
};

json setCommandRules(const json& request) {
  static TextCommandRules rules;
  rules.deny = request.value("deny", std::vector<std::string>());
  rules.allow = request.value("allow", std::vector<std::string>());
  vorlix::AgentCommandRules::install(&rules);
  return json::object();
}

}  // namespace

void ToolsDesktop::recordPaneInput() {
  for (vorlix::TerminalController* const controller : vorlix::TerminalController::all()) {
    for (const std::shared_ptr<vorlix::SurfaceViewModel>& pane : controller->surfaceTree.get()) {
      if (!paneInput.contains(pane->id)) {
        paneInput.emplace(pane->id, std::make_unique<vorlix::testing::PaneInputRecorder>(*pane));
      }
    }
  }
}

std::optional<json> answerPaneRequest(const json& request, ToolsDesktop& desktop) {
  const std::string op = request.at("op").get<std::string>();
  if (op == "stagedLines") return stagedLines(request);
  if (op == "keepLastLines") return keepLastLines(request);
  if (op == "sent") return sent(request, desktop);
  if (op == "readScreenVT") return readScreenVT(request);
  if (op == "screen") return screen(request);
  if (op == "setReadOnly") return setReadOnly(request);
  if (op == "setCommandRules") return setCommandRules(request);
  return std::nullopt;
}
