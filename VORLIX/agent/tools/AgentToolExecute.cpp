// The one path a tool call runs by: the runner's gates, project routing, key
// placeholders, the run with its retries, then the shaped result and its
// audit record. The early refusals are returned as they are, unaudited,
// but for the browser throttle.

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

// What every call carries from its caller to its audit record.
struct Call {
  std::string name;
  std::string arguments;
  AgentToolContext context;
  std::shared_ptr<AgentBashRunner::Handle> cancelHandle;
  std::function<void(std::string)> onPartial;
  bool skipRedaction = false;
  // The caller's folder, before routing.
  std::optional<std::string> callerPwd = {};
};

Result refused(std::string_view text) { return AgentToolRunner::errorResult(std::string(text)); }

void audit(const Call& call, const Result& result, AgentRecordStatus status, const std::optional<UUID>& projectId) {
  AgentAuditEntry entry;
  entry.kind = AgentRecordKind::toolCall;
  entry.toolName = call.name;
  entry.input = call.arguments;
  entry.result = result.text;
  entry.status = status;
  entry.cwd = call.callerPwd;
  entry.projectId = projectId;
  AgentAuditLog::shared().record(std::move(entry));
}

// Shapes the result of a run, records it and gives it back.
Result finished(const Call& call, Result result, const std::optional<UUID>& projectId) {
  Result shaped = AgentToolShaping::shaped(std::move(result), call.name, call.skipRedaction);
  const AgentRecordStatus status = TaskContext::current().isCancelled() ? AgentRecordStatus::canceled
                                   : shaped.isError                     ? AgentRecordStatus::error
                                                                        : AgentRecordStatus::success;
  audit(call, shaped, status, projectId);
  return shaped;
}

nlohmann::json decodedInput(std::string_view arguments) {
  nlohmann::json input = nlohmann::json::parse(arguments, nullptr, false);
  return input.is_object() ? input : nlohmann::json::object();
}

// The input with its key placeholders substituted, or the store's refusal.
std::expected<nlohmann::json, std::string> withKeys(const Call& call, nlohmann::json input,
                                                    const AgentToolContext& routed) {
  if (call.name.starts_with("access_key_") || !AccessKeyStore::holdsPlaceholder(call.arguments)) return input;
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

Task<Result> runProvided(Call call) {
  const std::shared_ptr<AgentToolProvider> provider = AgentToolRunner::providers().providerHandling(call.name);
  if (!provider) co_return refused("Unknown tool: " + call.name);
  if (call.context.mode == AgentMode::observe && provider->requiresApproval(call.name)) {
    co_return refused(observe_refusal);
  }
  if (AccessKeyStore::holdsPlaceholder(call.arguments)) {
    co_return refused("`{{key:NAME}}` placeholders are only substituted for VORLIX's built-in tools, not for "
                      "external tools like '" +
                      call.name +
                      "'. Pass the credential another way, or use the key's environment variable if this tool runs "
                      "a local process.");
  }
  call.callerPwd = call.context.resolvedPwd();
  Task<Result> run = provider->run(call.name, call.arguments, call.context);
  Result result = co_await std::move(run);
  co_return finished(call, std::move(result), call.context.projectId);
}

Task<Result> runBuiltIn(AgentToolName tool, Call call) {
  const AgentToolRunner::Entry* const entry = AgentToolRunner::registryEntry(tool);
  if (entry == nullptr) co_return refused("Built-in tool " + call.name + " has no registry entry.");
  if (std::optional<std::string> reason = AgentToolRunner::hostCapabilities().refusal(platform(tool))) {
    co_return refused(call.name + " is unavailable here. " + *reason);
  }
  if (call.context.mode == AgentMode::observe && entry->requiresApproval) co_return refused(observe_refusal);
  call.callerPwd = call.context.resolvedPwd();
  const bool isBrowserTool = call.name.starts_with("browser_");
  if (isBrowserTool && !AgentBrowserRateLimiter::shared().allow(call.context.sessionId)) {
    const Result throttled = refused(browser_throttled);
    audit(call, throttled, AgentRecordStatus::blocked, call.context.projectId);
    co_return throttled;
  }
  nlohmann::json input = decodedInput(call.arguments);
  AgentToolRunner::Routing routing = AgentToolRunner::routeProject(tool, call.context, input);
  if (routing.refusal) co_return refused(*routing.refusal);
  std::expected<nlohmann::json, std::string> keyed = withKeys(call, std::move(input), routing.context);
  if (!keyed) co_return refused(keyed.error());
  AgentToolRunner::Invocation invocation;
  invocation.input = std::move(*keyed);
  invocation.env = AgentToolEnvironment::of(routing.context);
  invocation.context = std::move(routing.context);
  invocation.cancelHandle = call.cancelHandle;
  invocation.onPartial = call.onPartial;
  if (isBrowserTool) {
    AgentBrowserRecorders::recordSavedActionStep(call.name, invocation.input);
    if (AgentBrowserRecorders::isRecordingStepThrough(invocation.context.sessionId)) {
      AgentBrowserRecorders::recordStepThroughCall(call.name, invocation.input, invocation.context);
    }
  }
  const std::optional<UUID> routedProject = invocation.context.projectId;
  Task<Result> run = AgentToolRunner::runWithRetry(tool, *entry, std::move(invocation));
  Result result = co_await std::move(run);
  co_return finished(call, std::move(result), routedProject);
}

Task<Result> dispatch(Call call) {
  if (const std::optional<AgentToolName> tool = AgentToolNames::fromWireName(call.name)) {
    co_return co_await runBuiltIn(*tool, std::move(call));
  }
  co_return co_await runProvided(std::move(call));
}

}  // namespace

Task<Result> AgentToolRunner::execute(std::string name, std::string arguments, AgentToolContext context,
                                      std::shared_ptr<AgentBashRunner::Handle> cancelHandle,
                                      std::function<void(std::string)> onPartial, bool skipRedaction) {
  std::optional<std::string> projectRoot = context.projectFolderPath();
  Call call{.name = std::move(name),
            .arguments = std::move(arguments),
            .context = std::move(context),
            .cancelHandle = std::move(cancelHandle),
            .onPartial = std::move(onPartial),
            .skipRedaction = skipRedaction};
  return AgentSandbox::boundProjectRoot.withValue(std::move(projectRoot), dispatch(std::move(call)));
}

}  // namespace vorlix
