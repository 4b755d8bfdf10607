#pragma once

// The stored form of one tool call of an assistant message: what the model
// asked for, what became of it and what went back to the model. Identified
// by `id`; equal when the ten stored fields are. Every record made or
// decoded gets a cache of its decoded arguments of its own, which its
// copies share.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "agent/model/AgentToolCallDecodedInputCache.h"
#include "agent/model/AgentToolStatus.h"

namespace vorlix {

struct AgentToolCall {
  // The provider's identifier of the call.
  std::string id;
  // As the model sent it: a tool's wire name, or the name of another
  // provider's or server's tool.
  std::string name;
  // The arguments the tool runs with.
  std::string inputJSON;
  // The arguments as first recorded.
  std::string originalInputJSON;
  AgentToolStatus status = AgentToolStatus::pendingApproval;
  std::optional<std::string> resultText = std::nullopt;
  bool isResultError = false;
  std::optional<std::vector<std::string>> resultImagePaths = std::nullopt;
  // A command-line agent back end ran the tool itself and only reported it.
  std::optional<bool> ranByHarness = std::nullopt;
  // The UTF-16 length of the message text when the call was recorded.
  std::optional<std::int64_t> textOffset = std::nullopt;
  // Not stored and not compared.
  std::shared_ptr<AgentToolCallDecodedInputCache> decodedCache = std::make_shared<AgentToolCallDecodedInputCache>();

  // `inputJSON` as an object, through the cache.
  std::shared_ptr<const nlohmann::json> decodedInput() const { return decodedCache->value(inputJSON); }

  friend bool operator==(const AgentToolCall& a, const AgentToolCall& b);
};

void to_json(nlohmann::json& json, const AgentToolCall& call);
void from_json(const nlohmann::json& json, AgentToolCall& call);

}  // namespace vorlix
