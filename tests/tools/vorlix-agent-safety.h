#pragma once

// The request groups of vorlix-agent-safety, one file each.

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "agent/testing/ListedAccessKeyValues.h"
#include "base/Defaults.h"
#include "base/LoopMainQueue.h"

// What every request group shares: the main queue, turned once a line, the
// user defaults of the environment's folders on it, written after every
// line, and the vault's values as a request gives them.
struct SafetySession {
  SafetySession();

  vorlix::LoopMainQueue queue;
  vorlix::Defaults& defaults;
  vorlix::testing::ListedAccessKeyValues vault;
};

// A request that cannot be answered: {"ok":false,"error":what}.
struct BadRequest : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The request's member `name` as a string; BadRequest when it is missing or
// not one.
std::string stringMember(const nlohmann::json& request, std::string_view name);

// sandboxCheck, roots, addRoot, removeRoot, safeWrite and
// nearestExistingAncestor (vorlix-agent-safety-sandbox.cpp); none for an op
// of another group.
std::optional<nlohmann::json> answerSandboxRequest(const nlohmann::json& request, SafetySession& session);

// Secret scrubbing, findings, detectors and the outbound check
// (vorlix-agent-safety-secrets.cpp).
std::optional<nlohmann::json> runSecretsRequest(const nlohmann::json& request, SafetySession& session);

// The input lock over a fake desktop (vorlix-agent-safety-lock.cpp).
std::optional<nlohmann::json> runLockRequest(const nlohmann::json& request, SafetySession& session);

// The dry-run overlay (vorlix-agent-safety-overlay.cpp).
std::optional<nlohmann::json> runOverlayRequest(const nlohmann::json& request, SafetySession& session);
