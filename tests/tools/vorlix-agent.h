#pragma once

// vorlix-agent: the agent's values and pure functions from the command
// line, one group of subcommands per file. A group prints one compact JSON
// object per line and returns the exit status; a usage fault is thrown as
// AgentUsageError, which main prints as {"error": TEXT} with status 1.

#include <span>
#include <stdexcept>
#include <string>

struct AgentUsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// capabilities refusal PRESET PLATFORM
int runCapabilities(std::span<const std::string> arguments);
