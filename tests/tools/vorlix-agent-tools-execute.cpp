// vorlix-agent-tools' requests that run tool calls as every caller does,
// asking first: a tool whose registry entry or provider needs approval runs
// only when the request says it was approved.
//   {"op":"execute","name":S,"input":V | "inputText":S,"context":{…},
//     "skipRedaction":B,"approved":B} → {"text","isError","replaySurfaceId",
//     "imagePaths"}: the run's result, the context as "context" gives it
//     (vorlix-agent-tools-context.cpp); {"ok":false,"error":"needs approval"}
//     for an acting tool not approved
//   {"op":"audit"} → {"records":[{"kind","name","input","result","status",
//     "cwd","projectId"}…]}: what tool calls recorded, oldest first
//   {"op":"registerTestTool","name":S,"requiresApproval":B,"results":[{"text",
//     "isError","replaySurfaceId"}…]} → {}: the built-in tool of that wire
//     name answers the results in turn, the last one again once they run
//     out; registering a name again replaces its entry

#include <string>

#include "agent/tools/AgentToolRunner.h"
#include "base/testing/BlockingWait.h"
#include "vorlix-agent-tools.h"

namespace {

using nlohmann::json;
using vorlix::AgentToolRunner;

json orNull(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }
json orNull(const std::optional<vorlix::UUID>& id) { return id ? json(id->string()) : json(nullptr); }

json execute(const json& request, ToolsDesktop& desktop) {
  const std::string name = request.at("name").get<std::string>();
  if (AgentToolRunner::callRequiresApproval(name) && !request.value("approved", false)) throw BadRequest("needs approval");
  std::string arguments = request.contains("inputText") ? request.at("inputText").get<std::string>()
                                                        : request.value("input", json::object()).dump();
  const AgentToolRunner::Result result = vorlix::testing::blockingWait(
      AgentToolRunner::execute(name, std::move(arguments), contextOf(request.value("context", json::object())),
                               nullptr, nullptr, request.value("skipRedaction", false)),
      desktop.windows.queue);
  return {{"text", result.text},
          {"isError", result.isError},
          {"replaySurfaceId", orNull(result.replaySurfaceId)},
          {"imagePaths", result.imagePaths}};
}

json audit(ToolsDesktop& desktop) {
  json records = json::array();
  for (const vorlix::AgentAuditEntry& entry : desktop.audit.entries) {
    records.push_back({{"kind", entry.kind},
                       {"name", entry.toolName},
                       {"input", entry.input},
                       {"result", entry.result},
                       {"status", entry.status},
                       {"cwd", orNull(entry.cwd)},
                       {"projectId", orNull(entry.projectId)}});
  }
  return {{"records", std::move(records)}};
}

json registerTestTool(const json& request, ToolsDesktop& desktop) {
  const std::string name = request.at("name").get<std::string>();
  const std::optional<vorlix::AgentToolName> tool = vorlix::AgentToolNames::fromWireName(name);
  if (!tool) throw BadRequest(name + " is no built-in tool");
  std::vector<AgentToolRunner::Result> results;
  for (const json& given : request.at("results")) {
    AgentToolRunner::Result result = AgentToolRunner::textResult(given.at("text").get<std::string>());
    result.isError = given.value("isError", false);
    if (const auto pane = given.find("replaySurfaceId"); pane != given.end() && !pane->is_null()) {
      result.replaySurfaceId = vorlix::UUID::fromString(pane->get<std::string>());
      if (!result.replaySurfaceId) throw BadRequest(pane->get<std::string>() + " is not a UUID");
    }
    results.push_back(std::move(result));
  }
  if (results.empty()) throw BadRequest("a test tool answers at least one result");
  desktop.testTools.set(*tool, request.at("requiresApproval").get<bool>(), std::move(results));
  return json::object();
}

}  // namespace

std::optional<json> answerExecuteRequest(const json& request, ToolsDesktop& desktop) {
  const std::string op = request.at("op").get<std::string>();
  if (op == "execute") return execute(request, desktop);
  if (op == "audit") return audit(desktop);
  if (op == "registerTestTool") return registerTestTool(request, desktop);
  return std::nullopt;
}
