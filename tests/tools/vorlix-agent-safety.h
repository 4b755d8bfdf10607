#pragma once

// vorlix-agent-safety: the agent's safety layer, one JSON request per line
// on standard input and one JSON answer per line on standard output. Each
// group of requests answers those it knows and leaves the others.

#include <optional>

#include <nlohmann/json.hpp>

#include "agent/testing/ListedAccessKeyValues.h"
#include "base/testing/ManualMainQueue.h"

struct SafetyHarness {
  // The main queue the user defaults write on.
  vorlix::testing::ManualMainQueue queue;
  // The vault's values, as a request gives them.
  vorlix::testing::ListedAccessKeyValues vault;
};

// A request that cannot be run; its answer is {"ok":false,"error":…}.
struct BadRequest {
  std::string message;
};

// Secret scrubbing, findings, detectors and the outbound check.
std::optional<nlohmann::json> runSecretsRequest(const nlohmann::json& request, SafetyHarness& harness);
