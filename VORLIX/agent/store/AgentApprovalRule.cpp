/*
 * Writes approval rules as JSON objects and reads them back under the same five keys.
 */
#include "agent/store/AgentApprovalRule.h"

#include "agent/model/RecordFields.h"

namespace vorlix {

using namespace record_fields;

void to_json(nlohmann::json& json, const AgentApprovalRule& rule) {
  json = nlohmann::json::object();
  put(json, "id", rule.id);
  put(json, "tool", rule.tool);
  put(json, "pathPrefix", rule.pathPrefix);
  put(json, "originHost", rule.originHost);
  put(json, "allow", rule.allow);
}

void from_json(const nlohmann::json& json, AgentApprovalRule& rule) {
  requireObject(json);
  rule.id = required<UUID>(json, "id");
  rule.tool = required<std::string>(json, "tool");
  // Both limits may be absent; a rule without them fits its tool's calls whatever their path or
  // host.
  rule.pathPrefix = optional<std::string>(json, "pathPrefix");
  rule.originHost = optional<std::string>(json, "originHost");
  rule.allow = required<bool>(json, "allow");
}

}  // namespace vorlix
