/*
 * Converts a tool call's status to and from JSON. Both directions use one table of case names,
 * whose index is the numeric value of the case.
 */
#include "agent/model/AgentToolStatus.h"

#include <array>
#include <optional>

#include "agent/model/RecordFields.h"

namespace vorlix {

using namespace record_fields;

namespace {

// The order must match the Case enum, since writing indexes by the case and reading casts the
// index back.
constexpr std::array<const char*, 6> case_names{"pendingApproval", "running", "completed",
                                                "denied",          "failed",  "canceled"};

}  // namespace

void to_json(nlohmann::json& json, const AgentToolStatus& status) {
  nlohmann::json payload = nlohmann::json::object();
  if (status.value() == AgentToolStatus::failed) payload["_0"] = status.reason();
  json = nlohmann::json::object();
  json[case_names[status.value()]] = std::move(payload);
}

void from_json(const nlohmann::json& json, AgentToolStatus& status) {
  requireObject(json);
  // Members that name no case are not counted.
  std::optional<std::size_t> named;
  std::size_t count = 0;
  for (std::size_t index = 0; index < case_names.size(); ++index) {
    if (json.contains(case_names[index])) {
      named = index;
      ++count;
    }
  }
  // No known name fails as well as two: an empty object counts 0, "running" with "denied" counts
  // 2.
  if (count != 1) throw nlohmann::json::type_error::create(302, std::string(AgentToolStatus::wrongKeyCount), &json);
  const nlohmann::json& payload = json.at(case_names[*named]);
  // The payload must be an object even for cases that read nothing from it, so "completed" holding
  // true fails.
  requireObject(payload);
  const auto value = static_cast<AgentToolStatus::Case>(*named);
  status = value == AgentToolStatus::failed ? AgentToolStatus::failedWith(required<std::string>(payload, "_0"))
                                            : AgentToolStatus(value);
}

}  // namespace vorlix
