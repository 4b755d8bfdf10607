// vorlix-agent-tools' requests on the sidebar agent's fixed prompt, the
// agent guide written into a project and the browser tabs pinned to chats:
//   {"op":"assistantPrompt"} → {"text"}
//   {"op":"installGuide","folder":S|null,"server":S,"overwrite":B,
//     "setUp":B} → {"result":"written"|"alreadyExists"|"failed"|
//     "noProjectFolder","path":S|null,"message":S|null,"report":null}: the
//     guide from the application's template (VORLIX_DOCS_DIR names its
//     folder, as for the application); with "setUp" the three steps'
//     outcomes instead, {"result":null,"path":null,"message":null,
//     "report":{"guide","localInstructions","exclude"}|null}, each "written",
//     "appended", "kept", "notARepository" or "failed: <why>"
//   {"op":"tabPinning","liveClients":[UUID…],"knownChats":[UUID…],
//     "steps":[{"do":"pin","session":U|null,"tab":U|null}|{"do":"release",
//     "session":U}|{"do":"pinned","session":U|null}|{"do":"markStale",
//     "session":U|null}|{"do":"pinnedTabIDs"}…]} → {"steps":[{"value":…}…]}:
//     over pins of its own, whose sessions are live when listed; each
//     step's tab, null, or the list of tabs

#include <set>
#include <string>

#include "agent/tools/AgentToolRunner.h"
#include "agent/tools/browser/AgentBrowserTabPinning.h"
#include "agent/tools/guide/AgentVorlixMdInstaller.h"
#include "vorlix-agent-tools.h"

namespace {

using nlohmann::json;
using vorlix::AgentBrowserTabPinning;
using vorlix::AgentVorlixMdInstaller;
using vorlix::UUID;
namespace integration = vorlix::ClaudeCodeIntegration;

// Throws BadRequest naming the text when it is not a UUID; a value that is not a string, null
// included, fails earlier in get with the JSON library's type error.
UUID uuidOf(const json& value) {
  const std::string text = value.get<std::string>();
  const std::optional<UUID> id = UUID::fromString(text);
  if (!id) throw BadRequest(text + " is not a UUID");
  return *id;
}

// A missing key and a null mean the same here, so a step can name no session or no tab either way.
// Malformed text still throws.
std::optional<UUID> optionalUUID(const json& step, const char* key) {
  const auto found = step.find(key);
  if (found == step.end() || found->is_null()) return std::nullopt;
  return uuidOf(*found);
}

json idText(const std::optional<UUID>& id) { return id ? json(id->string()) : json(nullptr); }

std::string resultName(vorlix::VorlixMdInstaller::InstallResult result) {
  using Result = vorlix::VorlixMdInstaller::InstallResult;
  // Without a default case, compilers that check enum switches can point out an enumerator added
  // later and not named here. A value outside the list falls through to the empty string.
  switch (result) {
    case Result::written:
      return "written";
    case Result::alreadyExists:
      return "alreadyExists";
    case Result::failed:
      return "failed";
    case Result::noProjectFolder:
      return "noProjectFolder";
  }
  return {};
}

// The failed kind is the one that carries its message into the answer, as "failed: " and the
// reason; the others become fixed words.
std::string outcomeName(const integration::StepOutcome& outcome) {
  using Kind = integration::StepOutcome::Kind;
  switch (outcome.kind()) {
    case Kind::failed:
      return "failed: " + outcome.message();
    case Kind::written:
      return "written";
    case Kind::appended:
      return "appended";
    case Kind::kept:
      return "kept";
    case Kind::notARepository:
      return "notARepository";
  }
  return {};
}

// Runs either the whole project setup or the guide step alone. Both branches answer with the same
// four members, null where they do not apply, so a caller can read any of them without testing for
// the key.
json installGuide(const json& request) {
  // "folder" has to be present even when there is none: null becomes nullopt, but leaving the key
  // out makes at() throw.
  const json& folder_value = request.at("folder");
  const std::optional<std::string> folder =
      folder_value.is_null() ? std::nullopt : std::optional(folder_value.get<std::string>());
  const std::string server = request.value("server", "vorlix");
  const bool overwrite = request.value("overwrite", false);
  const AgentVorlixMdInstaller& installer = AgentVorlixMdInstaller::shared();
  if (request.value("setUp", false)) {
    const std::optional<integration::ProjectSetupReport> report = installer.setUpProject(folder, server, overwrite);
    json reported = nullptr;
    // A missing report stays null in the answer, which sets it apart from a report whose steps
    // failed.
    if (report) {
      reported = {{"guide", outcomeName(report->guide)},
                  {"localInstructions", outcomeName(report->localInstructions)},
                  {"exclude", outcomeName(report->exclude)}};
    }
    return {{"result", nullptr}, {"path", nullptr}, {"message", nullptr}, {"report", std::move(reported)}};
  }
  const AgentVorlixMdInstaller::Outcome outcome = installer.installGuide(folder, server, overwrite);
  // An empty path or message is turned into null, so the caller never sees an empty string for
  // either.
  return {{"result", resultName(outcome.result)},
          {"path", outcome.guide.empty() ? json(nullptr) : json(outcome.guide.string())},
          {"message", outcome.message.empty() ? json(nullptr) : json(outcome.message)},
          {"report", nullptr}};
}

// A missing key gives an empty set, repeated ids collapse into one, and a single malformed id
// fails the whole request.
std::set<UUID> uuidSet(const json& request, const char* key) {
  std::set<UUID> ids;
  for (const json& id : request.value(key, json::array())) ids.insert(uuidOf(id));
  return ids;
}

json tabPinning(const json& request) {
  const std::set<UUID> live_clients = uuidSet(request, "liveClients");
  const std::set<UUID> known_chats = uuidSet(request, "knownChats");
  // The callbacks refer to the two local sets, which are declared first and therefore destroyed
  // after the pinning object. Moving them below it would leave the callbacks with dangling
  // references during its destruction.
  AgentBrowserTabPinning pinning({.liveClientSessions = [&] { return live_clients; },
                                  .knowsChat = [&](const UUID& chat) { return known_chats.contains(chat); }});
  json steps = json::array();
  for (const json& step : request.at("steps")) {
    const std::string action = step.at("do").get<std::string>();
    // Stays null for "pin" and "release", which have nothing to report. Since each step adds one
    // entry, the answers line up with the request's steps by index.
    json value = nullptr;
    if (action == "pin") {
      pinning.pin(optionalUUID(step, "session"), optionalUUID(step, "tab"));
    } else if (action == "release") {
      // Unlike the other steps, a release needs a real session: a missing or null one throws.
      pinning.releaseSession(uuidOf(step.at("session")));
    } else if (action == "pinned") {
      value = idText(pinning.pinnedTab(optionalUUID(step, "session")));
    } else if (action == "markStale") {
      value = idText(pinning.markStale(optionalUUID(step, "session")));
    } else if (action == "pinnedTabIDs") {
      // Starts from an empty array, so that having no pinned tabs answers [] and not null.
      value = json::array();
      for (const UUID& tab : pinning.pinnedTabIDs()) value.push_back(tab.string());
    } else {
      // The exception drops the answers gathered so far, and the pins go with the local pinning
      // object.
      throw BadRequest("unknown step " + action);
    }
    steps.push_back({{"value", std::move(value)}});
  }
  return {{"steps", std::move(steps)}};
}

}  // namespace

// The op is read by reference from the request, without a copy, which holds because the request
// outlives the call. An op not handled here gives nullopt, while a missing or non-string one
// throws.
std::optional<json> answerGuideRequest(const json& request, ToolsDesktop& /*desktop*/) {
  const std::string& op = request.at("op").get_ref<const std::string&>();
  if (op == "assistantPrompt") return json{{"text", vorlix::AgentToolRunner::inAppAssistantPrompt()}};
  if (op == "installGuide") return installGuide(request);
  if (op == "tabPinning") return tabPinning(request);
  return std::nullopt;
}
