#include "agent/tools/AgentToolRunner.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <utility>

#include "agent/tools/AgentToolProvider.h"
#include "base/MainThread.h"

namespace vorlix {

AgentToolRunner::Result AgentToolRunner::textResult(std::string text) {
  Result result;
  result.text = std::move(text);
  return result;
}

AgentToolRunner::Result AgentToolRunner::errorResult(std::string text) {
  Result result = textResult(std::move(text));
  result.isError = true;
  return result;
}

namespace {

std::atomic<const HostCapabilities*> installed_host_capabilities{nullptr};

}  // namespace

const HostCapabilities& AgentToolRunner::hostCapabilities() {
  const HostCapabilities* const installed = installed_host_capabilities.load(std::memory_order_acquire);
  return installed != nullptr ? *installed : HostCapabilities::macOSApp();
}

void AgentToolRunner::installHostCapabilities(const HostCapabilities* capabilities) {
  installed_host_capabilities.store(capabilities, std::memory_order_release);
}

AgentToolProviders& AgentToolRunner::providers() {
  static AgentToolProviders shared;
  return shared;
}

bool AgentToolRunner::callRequiresApproval(const std::string& name) {
  if (const std::optional<AgentToolName> tool = AgentToolNames::fromWireName(name)) return requiresApproval(*tool);
  const std::shared_ptr<AgentToolProvider> provider = providers().providerHandling(name);
  return provider && provider->requiresApproval(name);
}

void AgentToolProviders::registerProvider(std::shared_ptr<AgentToolProvider> provider) {
  assertMainThread("AgentToolProviders::registerProvider");
  providers_.push_back(std::move(provider));
}

std::shared_ptr<AgentToolProvider> AgentToolProviders::providerHandling(std::string_view name) const {
  assertMainThread("AgentToolProviders::providerHandling");
  const auto found = std::ranges::find_if(providers_, [name](const auto& provider) { return provider->handles(name); });
  return found == providers_.end() ? nullptr : *found;
}

std::vector<AnthropicToolDef> AgentToolProviders::providerToolDefinitions() const {
  assertMainThread("AgentToolProviders::providerToolDefinitions");
  std::vector<AnthropicToolDef> definitions;
  for (const auto& provider : providers_) {
    std::ranges::move(provider->toolDefinitions(), std::back_inserter(definitions));
  }
  return definitions;
}

}  // namespace vorlix
