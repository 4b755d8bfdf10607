// capabilities refusal PRESET PLATFORM in vorlix-agent.

#include <iostream>
#include <map>

#include <nlohmann/json.hpp>

#include "agent/core/HostCapabilities.h"
#include "base/AgentJSONValue.h"
#include "vorlix-agent.h"

namespace {

const std::map<std::string, const vorlix::HostCapabilities& (*)(), std::less<>> presets = {
    {"macOSApp", vorlix::HostCapabilities::macOSApp},
    {"headlessDaemon", vorlix::HostCapabilities::headlessDaemon},
    {"headlessDaemonWithBrowser", vorlix::HostCapabilities::headlessDaemonWithBrowser},
    {"gtkApp", vorlix::HostCapabilities::gtkApp},
};

}  // namespace

int runCapabilities(std::span<const std::string> arguments) {
  if (arguments.size() != 3 || arguments[0] != "refusal") {
    throw AgentUsageError("usage: vorlix-agent capabilities refusal PRESET PLATFORM");
  }
  const auto preset = presets.find(arguments[1]);
  if (preset == presets.end()) throw AgentUsageError("unknown preset " + arguments[1]);
  const std::optional<vorlix::ToolPlatform> platform = vorlix::fromRawValue<vorlix::ToolPlatform>(arguments[2]);
  if (!platform) throw AgentUsageError("unknown platform " + arguments[2]);
  const std::optional<std::string> refusal = preset->second().refusal(*platform);
  std::cout << vorlix::compactJson({{"refusal", refusal ? nlohmann::json(*refusal) : nlohmann::json()}}) << '\n';
  return 0;
}
