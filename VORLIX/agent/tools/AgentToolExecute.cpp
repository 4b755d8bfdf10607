// The one path a tool call runs by: the runner's gates, project routing, key
// placeholders, the run with its retries, then the shaped result and its
// audit record. The gates are passed as the call is made; the early
// refusals are returned as they are, unaudited, but for the browser
// throttle.

#include <expected>
#include <string>
#include <utility>
#include <variant>

#include "agent/safety/files/AgentSandbox.h"
#include "agent/tools/AgentToolProvider.h"
#include "agent/tools/AgentToolRunner.h"
#include "agent/tools/AgentToolShaping.h"
#include "agent/tools/audit/AgentAuditLog.h"
#include "agent/tools/browser/AgentBrowserRateLimiter.h"
#include "agent/tools/browser/AgentBrowserRecorders.h"
#include "agent/tools/keys/AccessKeyStore.h"

namespace vorlix {
namespace {

using Result = AgentToolRunner::Result;

constexpr std::string_view observe_refusal = "Blocked: observe (read-only) mode is on.";
constexpr std::string_view browser_throttled =
    "Browser tool throttled: too many `browser_*` calls in a short window. Pause for ~1s and retry. If this fires "
    "repeatedly, your loop is the bug — stop and rethink the approach.";

// What a call's audit record says besides its outcome.
struct Record {
  std::string name;
  // As the caller passed them.
  std::string arguments;
  bool skipRedaction = false;
  // The caller's folder, before routing.
  std::optional<std::string> callerPwd = {};
  // The routed context's.
  std::optional<UUID> projectId = {};
};

Result refused(std::string_view text) { return AgentToolRunner::errorResult(std::string(text)); }

void audit(const Record& record, const Result& result, AgentRecordStatus status) {
  AgentAuditEntry entry;
  entry.kind = AgentRecordKind::toolCall;
  entry.toolName = record.name;
  entry.input = record.arguments;
  entry.result = result.text;
  entry.status = status;
  entry.cwd = record.callerPwd;
  entry.projectId = record.projectId;
  AgentAuditLog::shared().record(std::move(entry));
}

Task<Result> answered(Result result) { co_return result; }

// Awaits the run, then shapes its result and records it.
Task<Result> finishing(Task<Result> run, Record record) {
  Result result = co_await std::move(run);
  Result shaped = AgentToolShaping::shaped(std::move(result), record.name, record.skipRedaction);
  const AgentRecordStatus status = TaskContext::current().isCancelled() ? AgentRecordStatus::canceled
                                   : shaped.isError                     ? AgentRecordStatus::error
                                                                        : AgentRecordStatus::success;
  audit(record, shaped, status);
  co_return shaped;
}

nlohmann::json decodedInput(std::string_view arguments) {
  nlohmann::json input = nlohmann::json::parse(arguments, nullptr, false);
  if (!input.is_object()) return nlohmann::json::object();
  return input;
}

// The input with its key placeholders substituted, or the store's refusal.
std::expected<nlohmann::json, std::string> withKeys(const Record& record, nlohmann::json input,
                                                    const AgentToolContext& routed) {
  if (record.name.starts_with("access_key_") || !AccessKeyStore::holdsPlaceholder(record.arguments)) return input;
  AccessKeyStore& store = AccessKeyStore::shared();
  AccessKeyStore::Substitution substitution =
      store.substitutePlaceholders(input, routed.projectId, routed.mcpClientId);
  if (auto* const failed = std::get_if<AccessKeyStore::Failed>(&substitution)) {
    return std::unexpected(std::move(failed->message));
  }
  if (auto* const substituted = std::get_if<AccessKeyStore::Substituted>(&substitution)) {
    for (const std::string& keyId : substituted->keyIds) store.recordUse(keyId, routed.mcpClientId);
    return std::move(substituted->input);
  }
  return input;
}

Task<Result> runProvided(Record record, AgentToolContext&& context) {
  const std::shared_ptr<AgentToolProvider> provider = AgentToolRunner::providers().providerHandling(record.name);
  if (!provider) return answered(refused("Unknown tool: " + record.name));
  if (context.mode == AgentMode::observe && provider->requiresApproval(record.name)) {
    return answered(refused(observe_refusal));
  }
  if (AccessKeyStore::holdsPlaceholder(record.arguments)) {
    return answered(refused("`{{key:NAME}}` placeholders are only substituted for VORLIX's built-in tools, not for "
                            "external tools like '" +
                            record.name +
                            "'. Pass the credential another way, or use the key's environment variable if this "
                            "tool runs a local process."));
  }
  record.callerPwd = context.resolvedPwd();
  record.projectId = context.projectId;
  Task<Result> run = provider->run(record.name, record.arguments, std::move(context));
  return finishing(std::move(run), std::move(record));
}

// A built-in call through its gates, routing and keys: the invocation it
// runs with, or the result it ends with unrun.
std::expected<AgentToolRunner::Invocation, Result> prepared(AgentToolName tool, const AgentToolRunner::Entry& entry,
                                                            Record& record, AgentToolContext&& context) {
  if (std::optional<std::string> reason = AgentToolRunner::hostCapabilities().refusal(platform(tool))) {
    return std::unexpected(refused(record.name + " is unavailable here. " + *reason));
  }
  if (context.mode == AgentMode::observe && entry.requiresApproval) return std::unexpected(refused(observe_refusal));
  const bool isBrowserTool = record.name.starts_with("browser_");
  if (isBrowserTool && !AgentBrowserRateLimiter::shared().allow(context.sessionId)) {
    record.callerPwd = context.resolvedPwd();
    record.projectId = context.projectId;
    Result throttled = refused(browser_throttled);
    audit(record, throttled, AgentRecordStatus::blocked);
    return std::unexpected(std::move(throttled));
  }
  nlohmann::json input = decodedInput(record.arguments);
  // Only a "project" argument can move the call away from the caller's folder.
  const bool mayRoute = input.contains("project");
  if (mayRoute) record.callerPwd = context.resolvedPwd();
  // From here on the routed context stands in for the caller's.
  AgentToolRunner::Routing routing = AgentToolRunner::routeProject(tool, std::move(context), input);
  if (routing.refusal) return std::unexpected(refused(*routing.refusal));
  std::expected<nlohmann::json, std::string> keyed = withKeys(record, std::move(input), routing.context);
  if (!keyed) return std::unexpected(refused(keyed.error()));
  AgentToolRunner::Invocation invocation;
  invocation.input = std::move(*keyed);
  invocation.env = AgentToolEnvironment::of(routing.context);
  if (!mayRoute) record.callerPwd = invocation.env.pwd();
  invocation.context = std::move(routing.context);
  record.projectId = invocation.context.projectId;
  if (isBrowserTool) {
    AgentBrowserRecorders::recordSavedActionStep(record.name, invocation.input);
    if (AgentBrowserRecorders::isRecordingStepThrough(invocation.context.sessionId)) {
      AgentBrowserRecorders::recordStepThroughCall(record.name, invocation.input, invocation.context);
    }
  }
  return invocation;
}

Task<Result> runBuiltIn(AgentToolName tool, Record record, AgentToolContext&& context,
                        std::shared_ptr<AgentBashRunner::Handle> cancelHandle,
                        std::function<void(std::string)> onPartial) {
  const AgentToolRunner::Entry* const entry = AgentToolRunner::registryEntry(tool);
  if (entry == nullptr) return answered(refused("Built-in tool " + record.name + " has no registry entry."));
  std::expected<AgentToolRunner::Invocation, Result> invocation =
      prepared(tool, *entry, record, std::move(context));
  if (!invocation) return answered(std::move(invocation.error()));
  invocation->cancelHandle = std::move(cancelHandle);
  invocation->onPartial = std::move(onPartial);
  Task<Result> run = AgentToolRunner::runWithRetry(tool, *entry, std::move(*invocation));
  return finishing(std::move(run), std::move(record));
}

}  // namespace

Task<Result> AgentToolRunner::execute(std::string name, std::string arguments, AgentToolContext context,
                                      std::shared_ptr<AgentBashRunner::Handle> cancelHandle,
                                      std::function<void(std::string)> onPartial, bool skipRedaction) {
  std::optional<std::string> projectRoot = context.projectFolderPath();
  const std::optional<AgentToolName> tool = AgentToolNames::fromWireName(name);
  Record record{.name = std::move(name), .arguments = std::move(arguments), .skipRedaction = skipRedaction};
  Task<Result> run = tool ? runBuiltIn(*tool, std::move(record), std::move(context), std::move(cancelHandle),
                                       std::move(onPartial))
                          : runProvided(std::move(record), std::move(context));
  return AgentSandbox::boundProjectRoot.withValue(std::move(projectRoot), std::move(run));
}

}  // namespace vorlix
