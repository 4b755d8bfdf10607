// vorlix-agent-tools' requests about the agent's records and the tool policy:
//   {"op":"toolCallDecode","json":TEXT} → {"encoded":TEXT}: a stored tool
//     call decoded and encoded again
//   {"op":"recordWord","type":"kind"|"status","json":TEXT}
//     → {"case":NAME,"encoded":TEXT}: a record word decoded and encoded again
//   {"op":"policy","calls":[{"fn":F,"tool":S[,"project":UUID][,"reason":S]
//     [,"on":B]}…]} → {"answers":[…],"persistent":TABLE|null}: the calls on
//     the process's one tool policy, in order, each answered as
//       stateForTool {"state":{"denied":MESSAGE}|{"unlocked":SCOPE}|"unset"}
//       isAlwaysPrompt {"flag":B}, entries {"entries":{TOOL:ENTRY}},
//       sessionUnlocks {"tools":[…]}, a change {}
//     and then the table as the defaults file holds it (null for none)
// A text that decodes to nothing fails with the decoder's description.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "agent/model/AgentToolCall.h"
#include "agent/safety/policy/AgentToolPolicy.h"
#include "agent/tools/audit/AgentRecordWords.h"
#include "base/AgentJSONValue.h"
#include "base/Defaults.h"
#include "vorlix-agent-tools.h"

namespace {

using nlohmann::json;
using vorlix::AgentToolPolicy;

// decodedWord indexes this array with the numeric value of a decoded AgentRecordKind, so the names
// have to stand in the order of the enumerators: value 0 reads "toolCall" and value 11 "unknown".
// A case added to the enumeration needs its name at the same position here, or later names shift.
constexpr std::array<std::string_view, 12> record_kind_case_names{
    "toolCall",  "toolDenied",  "approvalGranted", "sandboxViolation", "ruleBlock",         "safetyBlock",
    "mcpServer", "panic",       "userMessage",     "assistantMessage", "assistantTextGrow", "unknown"};
// The same rule holds for AgentRecordStatus: position is enumerator value, so a status of value 2
// is answered as "denied".
constexpr std::array<std::string_view, 10> record_status_case_names{
    "success", "error", "denied", "canceled", "blocked", "approved", "locked", "ok", "failed", "unknown"};

// The "json" member is a string that itself holds JSON text, so a record word arrives quoted
// twice: "\"denied\"" in the request parses here to the JSON string denied. A missing member or
// malformed text throws a json::exception, which main answers with ok false.
json parsedText(const json& request) { return json::parse(request.at("json").get<std::string>()); }

json toolCallDecode(const json& request) {
  const auto call = parsedText(request).get<vorlix::AgentToolCall>();
  return {{"encoded", vorlix::compactJson(json(call))}};
}

// The count is deduced from the table passed in, and the enumerator's value is used as an
// unchecked index. Word must therefore be an enumeration whose values run from 0 to count - 1.
template <class Word, std::size_t count>
json decodedWord(const json& text, const std::array<std::string_view, count>& caseNames) {
  const auto word = text.get<Word>();
  return {{"case", caseNames[static_cast<std::size_t>(word)]}, {"encoded", vorlix::compactJson(json(word))}};
}

// The type is settled before the text is parsed, so an unknown type is reported as such even if
// the text is malformed too.
json recordWord(const json& request) {
  const std::string type = request.at("type").get<std::string>();
  if (type == "kind") return decodedWord<vorlix::AgentRecordKind>(parsedText(request), record_kind_case_names);
  if (type == "status") return decodedWord<vorlix::AgentRecordStatus>(parsedText(request), record_status_case_names);
  throw BadRequest("a record word's type is kind or status, not " + type);
}

// An absent project and a null one both mean a call without a project. A text that is no UUID is
// refused instead of being dropped, since dropping it would run the call without its project.
std::optional<vorlix::UUID> projectOf(const json& call) {
  if (!call.contains("project") || call["project"].is_null()) return std::nullopt;
  const std::string text = call["project"].get<std::string>();
  const std::optional<vorlix::UUID> project = vorlix::UUID::fromString(text);
  if (!project) throw BadRequest("not a project id: " + text);
  return project;
}

json stateAnswer(const AgentToolPolicy::ToolState& state) {
  if (const auto* denied = std::get_if<AgentToolPolicy::Denied>(&state)) {
    // The doubled inner braces make {"denied": message} an object; with single braces the JSON
    // library would build the array ["denied", message].
    return {{"state", {{"denied", denied->message}}}};
  }
  if (const auto* unlocked = std::get_if<AgentToolPolicy::Unlocked>(&state)) {
    return {{"state", {{"unlocked", unlocked->scope}}}};
  }
  return {{"state", "unset"}};
}

using PolicyCall = std::function<json(AgentToolPolicy&, const std::string&, const std::optional<vorlix::UUID>&,
                                      const json&)>;

// The table is built on the first call and kept. Every entry shares one signature so that policy
// can call it without knowing the operation; entries leave the parameters they don't use unnamed.
const std::map<std::string, PolicyCall, std::less<>>& policyCalls() {
  static const std::map<std::string, PolicyCall, std::less<>> calls{
      {"stateForTool", [](auto& policy, auto& tool, auto& project, auto&) {
         return stateAnswer(policy.stateForTool(tool, project));
       }},
      {"isAlwaysPrompt", [](auto& policy, auto& tool, auto& project, auto&) {
         return json{{"flag", policy.isAlwaysPrompt(tool, project)}};
       }},
      {"entries", [](auto& policy, auto&, auto& project, auto&) {
         return json{{"entries", json(policy.entries(project))}};
       }},
      {"sessionUnlocks", [](auto& policy, auto&, auto& project, auto&) {
         return json{{"tools", policy.sessionUnlocksFor(project)}};
       }},
      {"unlockPersistently", [](auto& policy, auto& tool, auto& project, auto&) {
         policy.unlockPersistently(tool, project);
         return json::object();
       }},
      {"unlockForSession", [](auto& policy, auto& tool, auto& project, auto&) {
         policy.unlockForSession(tool, project);
         return json::object();
       }},
      {"setAlwaysPrompt", [](auto& policy, auto& tool, auto& project, auto& call) {
         // "on" is required: without it at() throws before the policy is touched. The template
         // keyword is needed because call has a deduced type in this generic lambda.
         policy.setAlwaysPrompt(tool, project, call.at("on").template get<bool>());
         return json::object();
       }},
      {"deny", [](auto& policy, auto& tool, auto& project, auto& call) {
         // Only an absent reason becomes the empty string; a null one is found by value() and
         // fails to convert to a string.
         policy.deny(tool, project, call.value("reason", std::string()));
         return json::object();
       }},
      {"revoke", [](auto& policy, auto& tool, auto& project, auto&) {
         policy.revoke(tool, project);
         return json::object();
       }},
  };
  return calls;
}

// Reads the table back from the defaults file instead of asking the policy, so the answer shows
// what was stored. The flush has to come before the read.
json storedPolicyTable() {
  vorlix::Defaults& defaults = vorlix::Defaults::standard();
  defaults.flush();
  const vorlix::DefaultsFile::Members members = defaults.file().read();
  const auto found = members.find(AgentToolPolicy::defaultsKey);
  const auto* const bytes = found != members.end() ? found->second.get<vorlix::DefaultsValue::Data>() : nullptr;
  // A missing key and a value of another type than Data both leave bytes null, and json() is then
  // the null of the answer.
  return bytes != nullptr ? json::parse(bytes->begin(), bytes->end()) : json();
}

// The policy is shared by the whole process, so changes carry over to later request lines. When a
// call fails, the exception discards the answers gathered so far, but the changes made by earlier
// calls in the list stay.
json policy(const json& request) {
  AgentToolPolicy& policy = AgentToolPolicy::shared();
  json answers = json::array();
  for (const json& call : request.at("calls")) {
    const std::string fn = call.at("fn").get<std::string>();
    const auto found = policyCalls().find(fn);
    if (found == policyCalls().end()) throw BadRequest("no policy operation " + fn);
    // Operations that ignore the tool, such as entries, may leave it out; it is then passed as an
    // empty string.
    answers.push_back(found->second(policy, call.value("tool", std::string()), projectOf(call), call));
  }
  return {{"answers", std::move(answers)}, {"persistent", storedPolicyTable()}};
}

}  // namespace

// An empty result means the op belongs to another group, and answer() then tries the next one.
std::optional<json> answerRecordRequest(const json& request, ToolsDesktop& /*desktop*/) {
  const std::string op = request.at("op").get<std::string>();
  if (op == "toolCallDecode") return toolCallDecode(request);
  if (op == "recordWord") return recordWord(request);
  if (op == "policy") return policy(request);
  return std::nullopt;
}
