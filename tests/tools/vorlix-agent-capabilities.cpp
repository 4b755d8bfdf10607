// vorlix-agent capabilities refusal PRESET PLATFORM: the sentence a tool call
// gets on a host of the preset where the tool needs PLATFORM.

#include <map>

#include "agent/core/HostCapabilities.h"
#include "vorlix-agent.h"

namespace vorlix_agent {

namespace {

const std::map<std::string_view, const vorlix::HostCapabilities& (*)()> presets = {
    {"macOSApp", vorlix::HostCapabilities::macOSApp},
    {"headlessDaemon", vorlix::HostCapabilities::headlessDaemon},
    {"headlessDaemonWithBrowser", vorlix::HostCapabilities::headlessDaemonWithBrowser},
    {"gtkApp", vorlix::HostCapabilities::gtkApp},
};

}  // namespace

int capabilities(const Args& args) {
  if (args.size() != 3 || args[0] != "refusal") return badUsage();
  const auto preset = presets.find(args[1]);
  if (preset == presets.end()) return failed("unknown preset " + std::string(args[1]));
  const std::optional<vorlix::ToolPlatform> platform = vorlix::fromRawValue<vorlix::ToolPlatform>(args[2]);
  if (!platform) return failed("unknown platform " + std::string(args[2]));
  const std::optional<std::string> refusal = preset->second().refusal(*platform);
  return printed({{"refusal", refusal ? nlohmann::json(*refusal) : nlohmann::json()}});
}

}  // namespace vorlix_agent
