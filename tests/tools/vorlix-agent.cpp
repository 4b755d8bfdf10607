// vorlix-agent: the agent's values and pure functions over their real code.
//
//   vorlix-agent GROUP SUBCOMMAND ARGUMENTS…
//
// Output is JSON, one object per line; a failure prints {"error": TEXT} and
// exits 1.
//
//   capabilities refusal PRESET PLATFORM → {"refusal": TEXT or null}
//     PRESET: macOSApp, headlessDaemon, headlessDaemonWithBrowser, gtkApp;
//     PLATFORM: a tool platform's case name

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/AgentJSONValue.h"
#include "vorlix-agent.h"

namespace {

const std::map<std::string, int (*)(std::span<const std::string>), std::less<>> groups = {
    {"capabilities", runCapabilities},
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    if (arguments.empty()) throw AgentUsageError("usage: vorlix-agent GROUP SUBCOMMAND ARGUMENTS…");
    const auto group = groups.find(arguments.front());
    if (group == groups.end()) throw AgentUsageError("unknown group " + arguments.front());
    return group->second(std::span(arguments).subspan(1));
  } catch (const AgentUsageError& failure) {
    std::cout << vorlix::compactJson({{"error", failure.what()}}) << '\n';
    return 1;
  }
}
