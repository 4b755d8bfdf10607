// vorlix-agent-tools' requests about the built-in tool names:
//   {"op":"toolName","name":S} → {"case":N|null,"canonical":S[,"platform":W,
//     "displayName":S,"requiresApproval":B]}: the position of the exact
//     name, its canonical name, and the class, label and approval flag of
//     the canonical name's tool when it has one
//   {"op":"toolNames"} → {"names":[…]} in case order

#include <string>

#include "agent/tools/AgentToolName.h"
#include "bridge/RawValues.h"
#include "vorlix-agent-tools.h"

namespace {

using nlohmann::json;

json toolName(const json& request) {
  const std::string name = request.at("name").get<std::string>();
  const std::optional<vorlix::AgentToolName> exact = vorlix::AgentToolNames::fromWireName(name);
  const std::string canonical = vorlix::AgentToolNames::canonicalName(name);
  json answer{{"case", exact ? json(static_cast<int>(*exact)) : json(nullptr)}, {"canonical", canonical}};
  if (const std::optional<vorlix::AgentToolName> tool = vorlix::AgentToolNames::fromWireName(canonical)) {
    answer["platform"] = vorlix::rawValue(vorlix::platform(*tool));
    answer["displayName"] = vorlix::displayName(*tool);
    answer["requiresApproval"] = vorlix::requiresApproval(*tool);
  }
  return answer;
}

json toolNames() {
  json names = json::array();
  for (const vorlix::AgentToolName name : vorlix::AgentToolNames::allCases()) names.push_back(vorlix::wireName(name));
  return {{"names", std::move(names)}};
}

}  // namespace

std::optional<json> answerNameRequest(const json& request, ToolsDesktop& /*desktop*/) {
  const std::string op = request.at("op").get<std::string>();
  if (op == "toolName") return toolName(request);
  if (op == "toolNames") return toolNames();
  return std::nullopt;
}
